// The services of the page environment written in JavaScript, run after
// the prelude in each new context as a function of the native helpers (N),
// the global object (G) and the prelude's hooks: clocks (performance, Date,
// animation frames, queueMicrotask) on the run loop's clock, crypto, Blob,
// URL and URLSearchParams, Headers, Response and fetch, Image, and
// XMLHttpRequest (asynchronous, or synchronous while the script waits).
#include "platform/web/engine/Prelude.h"

namespace platform::web {

// The returned pointer is to a string literal, so it stays valid for the whole run and nobody
// frees it. Evaluating the text in ScriptContext::setUp only yields a function, which setUp then
// calls with the natives, the global object and the hooks; without hooks it is skipped, because
// the opening lines read hooks.internal at once. Globals are assigned from top to bottom, so a
// throw halfway leaves the earlier ones in place and the later ones undefined. setUp adds document
// only afterwards, so code that needs G.document, such as Image, has to read it when called.
const char* servicesPreludeSource() {
  // The raw literal ends at its delimiter, so the script must not contain that sequence. setTimer
  // and clearTimer are captured first, so a page that replaces setTimeout does not affect frames
  // or requests. A URL and its searchParams update each other: with search ?x=1 and hash #h,
  // setting x to 2 goes through _changed to _setSearch, which cuts 6 characters off href and
  // appends ?x=2#h; _assign then calls _parse, which must not call _changed or the two would loop.
  // In XMLHttpRequest, open and abort replace _r, and done compares it, so a late result of an
  // earlier request is dropped.
  return R"JS((function (N, G, hooks) {
'use strict';
var I = hooks.internal, Event = I.Event, dispatch = I.dispatch, report = I.report;
var setTimer = G.setTimeout, clearTimer = G.clearTimeout;

// ---- clocks ----
var origin = N.clock(), wallOrigin = N.wallNow();
G.performance = {
  timeOrigin: wallOrigin,
  timing: {navigationStart: wallOrigin},
  now: function () { return N.clock() - origin; },
  mark: function () {}, measure: function () {},
  getEntries: function () { return []; }, getEntriesByType: function () { return []; },
  getEntriesByName: function () { return []; }
};
// Dates read the platform's wall clock, which moves with the run loop's.
var RealDate = G.Date;
function PageDate(y, m, d, h, mi, s, ms) {
  var n = arguments.length;
  if (!new.target) return new RealDate(N.wallNow()).toString();
  var date = n === 0 ? new RealDate(N.wallNow()) : n === 1 ? new RealDate(y)
           : new RealDate(y, m, n > 2 ? d : 1, n > 3 ? h : 0, n > 4 ? mi : 0, n > 5 ? s : 0, n > 6 ? ms : 0);
  if (new.target !== PageDate) Object.setPrototypeOf(date, new.target.prototype);
  return date;
}
PageDate.prototype = RealDate.prototype;
Object.defineProperty(RealDate.prototype, 'constructor', {value: PageDate, writable: true, configurable: true});
PageDate.now = function () { return N.wallNow(); };
PageDate.parse = RealDate.parse;
PageDate.UTC = RealDate.UTC;
G.Date = PageDate;

// Animation frames: every callback asked for before a frame runs in it,
// with the frame's time on the performance clock; 60 frames a second.
var frameQueue = [], frameTimer = 0, nextFrame = 0;
function runFrame() {
  frameTimer = 0;
  var list = frameQueue, time = G.performance.now();
  frameQueue = [];
  for (var i = 0; i < list.length; ++i) {
    if (list[i].cancelled) continue;
    try { list[i].fn.call(G, time); } catch (e) { report(e); }
  }
}
G.requestAnimationFrame = function (fn) {
  if (typeof fn !== 'function') throw new TypeError('requestAnimationFrame needs a function');
  var id = ++nextFrame;
  frameQueue.push({id: id, fn: fn, cancelled: false});
  if (!frameTimer) frameTimer = setTimer(runFrame, 1000 / 60);
  return id;
};
G.cancelAnimationFrame = function (id) {
  for (var i = 0; i < frameQueue.length; ++i) if (frameQueue[i].id === id) frameQueue[i].cancelled = true;
};
G.webkitRequestAnimationFrame = G.requestAnimationFrame;
G.webkitCancelAnimationFrame = G.cancelAnimationFrame;
G.queueMicrotask = function (fn) {
  if (typeof fn !== 'function') throw new TypeError('queueMicrotask needs a function');
  Promise.resolve().then(function () { try { fn(); } catch (e) { report(e); } });
};

// ---- crypto ----
G.crypto = {getRandomValues: function (array) { return N.randomValues(array); }};

// ---- Blob (text) ----
function utf8Length(s) { return unescape(encodeURIComponent(s)).length; }
function Blob(parts, options) {
  if (!(this instanceof Blob)) throw new TypeError("Failed to construct 'Blob'");
  var text = '';
  (parts || []).forEach(function (p) { text += p instanceof Blob ? p._text : String(p); });
  Object.defineProperty(this, '_text', {value: text});
  this.type = options && options.type ? String(options.type).toLowerCase() : '';
  this.size = utf8Length(text);
}
Blob.prototype.slice = function (start, end, type) {
  return new Blob([this._text.slice(start === undefined ? 0 : start, end === undefined ? this._text.length : end)],
                  {type: type || ''});
};
Blob.prototype.text = function () { return Promise.resolve(this._text); };
G.Blob = Blob;
var blobUrls = Object.create(null);
function uuid() {
  var b = G.crypto.getRandomValues(new Uint8Array(16)), h = [];
  b[6] = (b[6] & 15) | 64; b[8] = (b[8] & 63) | 128;
  for (var i = 0; i < 16; ++i) h.push((b[i] + 256).toString(16).slice(1));
  return h.slice(0, 4).join('') + '-' + h.slice(4, 6).join('') + '-' + h.slice(6, 8).join('') + '-' +
         h.slice(8, 10).join('') + '-' + h.slice(10).join('');
}
// A request for a blob URL is answered from the blob, like a load.
function blobResult(url) {
  var blob = blobUrls[url];
  if (!blob) return null;
  return {ok: true, status: 200, statusText: 'OK', url: url, body: blob._text, errorCode: 0,
          headers: [['Content-Type', blob.type], ['Content-Length', String(blob.size)]]};
}

// ---- URLSearchParams and URL ----
function formDecode(s) {
  s = s.replace(/\+/g, ' ');
  try { return decodeURIComponent(s); } catch (e) { return s; }
}
function formEncode(s) {
  return encodeURIComponent(s).replace(/%20/g, '+').replace(/[!'()~]/g, function (c) {
    return '%' + c.charCodeAt(0).toString(16).toUpperCase();
  });
}
function URLSearchParams(init) {
  Object.defineProperty(this, '_list', {value: [], writable: true});
  Object.defineProperty(this, '_url', {value: null, writable: true});
  if (init instanceof URLSearchParams) {
    this._list = init._list.map(function (p) { return [p[0], p[1]]; });
  } else if (init && typeof init === 'object') {
    var self = this;
    if (typeof init[Symbol.iterator] === 'function') {
      Array.from(init).forEach(function (p) {
        if (!p || p.length !== 2) throw new TypeError("Failed to construct 'URLSearchParams': a pair needs two items");
        self._list.push([String(p[0]), String(p[1])]);
      });
    } else {
      Object.keys(init).forEach(function (k) { self._list.push([k, String(init[k])]); });
    }
  } else if (init !== undefined && init !== null) {
    this._parse(String(init));
  }
}
URLSearchParams.prototype._parse = function (text) {
  this._list = [];
  if (text.charAt(0) === '?') text = text.slice(1);
  var self = this;
  text.split('&').forEach(function (piece) {
    if (!piece) return;
    var eq = piece.indexOf('=');
    self._list.push(eq < 0 ? [formDecode(piece), ''] : [formDecode(piece.slice(0, eq)), formDecode(piece.slice(eq + 1))]);
  });
};
URLSearchParams.prototype._changed = function () { if (this._url) this._url._setSearch(this.toString()); };
URLSearchParams.prototype.append = function (k, v) { this._list.push([String(k), String(v)]); this._changed(); };
URLSearchParams.prototype['delete'] = function (k) {
  k = String(k);
  this._list = this._list.filter(function (p) { return p[0] !== k; });
  this._changed();
};
URLSearchParams.prototype.get = function (k) {
  k = String(k);
  for (var i = 0; i < this._list.length; ++i) if (this._list[i][0] === k) return this._list[i][1];
  return null;
};
URLSearchParams.prototype.getAll = function (k) {
  k = String(k);
  return this._list.filter(function (p) { return p[0] === k; }).map(function (p) { return p[1]; });
};
URLSearchParams.prototype.has = function (k) { return this.get(k) !== null; };
URLSearchParams.prototype.set = function (k, v) {
  k = String(k);
  var at = -1;
  for (var i = this._list.length - 1; i >= 0; --i) if (this._list[i][0] === k) { at = i; this._list.splice(i, 1); }
  this._list.splice(at < 0 ? this._list.length : at, 0, [k, String(v)]);
  this._changed();
};
URLSearchParams.prototype.sort = function () {
  this._list = this._list.map(function (p, i) { return [p, i]; }).sort(function (a, b) {
    return a[0][0] < b[0][0] ? -1 : a[0][0] > b[0][0] ? 1 : a[1] - b[1];
  }).map(function (x) { return x[0]; });
  this._changed();
};
URLSearchParams.prototype.forEach = function (fn, self) {
  this._list.slice().forEach(function (p) { fn.call(self, p[1], p[0], this); }, this);
};
URLSearchParams.prototype.toString = function () {
  return this._list.map(function (p) { return formEncode(p[0]) + '=' + formEncode(p[1]); }).join('&');
};
URLSearchParams.prototype.entries = function () { return this._list.map(function (p) { return [p[0], p[1]]; })[Symbol.iterator](); };
URLSearchParams.prototype.keys = function () { return this._list.map(function (p) { return p[0]; })[Symbol.iterator](); };
URLSearchParams.prototype.values = function () { return this._list.map(function (p) { return p[1]; })[Symbol.iterator](); };
URLSearchParams.prototype[Symbol.iterator] = URLSearchParams.prototype.entries;
G.URLSearchParams = URLSearchParams;

var urlParts = ['href', 'protocol', 'username', 'password', 'host', 'hostname', 'port', 'pathname', 'search', 'hash', 'origin'];
function URL(url, base) {
  if (!(this instanceof URL)) throw new TypeError("Failed to construct 'URL'");
  Object.defineProperty(this, '_p', {value: null, writable: true});
  Object.defineProperty(this, '_params', {value: null, writable: true});
  this._assign(String(url), base === undefined ? undefined : String(base instanceof URL ? base.href : base));
}
URL.prototype._assign = function (text, base) {
  var parts = N.parseUrl(text, base);
  if (!parts) throw new TypeError("Failed to construct 'URL': Invalid URL");
  var p = {};
  urlParts.forEach(function (k, i) { p[k] = parts[i]; });
  this._p = p;
  if (this._params) this._params._parse(p.search);
};
URL.prototype._setSearch = function (search) {
  var p = this._p, q = search ? '?' + search : '';
  this._assign(p.href.slice(0, p.href.length - p.search.length - p.hash.length) + q + p.hash);
};
urlParts.forEach(function (k) {
  Object.defineProperty(URL.prototype, k, {enumerable: true, configurable: true, get: function () { return this._p[k]; }});
});
Object.defineProperty(URL.prototype, 'href', {enumerable: true,
  get: function () { return this._p.href; }, set: function (v) { this._assign(String(v)); }});
Object.defineProperty(URL.prototype, 'search', {enumerable: true,
  get: function () { return this._p.search; },
  set: function (v) { v = String(v); this._setSearch(v.charAt(0) === '?' ? v.slice(1) : v); }});
Object.defineProperty(URL.prototype, 'hash', {enumerable: true,
  get: function () { return this._p.hash; },
  set: function (v) {
    v = String(v);
    var p = this._p;
    this._assign(p.href.slice(0, p.href.length - p.hash.length) + (v && v !== '#' ? (v.charAt(0) === '#' ? v : '#' + v) : ''));
  }});
Object.defineProperty(URL.prototype, 'pathname', {enumerable: true,
  get: function () { return this._p.pathname; },
  set: function (v) {
    var p = this._p;
    v = String(v);
    if (p.host || p.protocol === 'file:') this._assign(p.protocol + '//' + p.host + (v.charAt(0) === '/' ? v : '/' + v) + p.search + p.hash);
  }});
Object.defineProperty(URL.prototype, 'searchParams', {get: function () {
  if (!this._params) { this._params = new URLSearchParams(this._p.search); this._params._url = this; }
  return this._params;
}});
URL.prototype.toString = function () { return this._p.href; };
URL.prototype.toJSON = function () { return this._p.href; };
URL.createObjectURL = function (blob) {
  if (!(blob instanceof Blob)) throw new TypeError('createObjectURL needs a Blob');
  var o = G.location.origin;
  var url = 'blob:' + (o && o !== 'null' ? o : 'null') + '/' + uuid();
  blobUrls[url] = blob;
  return url;
};
URL.revokeObjectURL = function (url) { delete blobUrls[String(url)]; };
G.URL = URL;
G.webkitURL = URL;

// ---- request bodies ----
function hasHeader(headers, name) {
  name = name.toLowerCase();
  return headers.some(function (h) { return h[0].toLowerCase() === name; });
}
// The text and content type of a body a page sends.
function encodeBody(body) {
  if (body === undefined || body === null) return {text: null, type: ''};
  if (body instanceof G.FormData) {
    var boundary = '----PageFormBoundary' + uuid().replace(/-/g, ''), out = '';
    body.forEach(function (value, name) {
      out += '--' + boundary + '\r\nContent-Disposition: form-data; name="' + name.replace(/"/g, '%22') + '"';
      if (value instanceof Blob) {
        out += '; filename="blob"\r\nContent-Type: ' + (value.type || 'application/octet-stream') + '\r\n\r\n' + value._text + '\r\n';
      } else {
        out += '\r\n\r\n' + value + '\r\n';
      }
    });
    return {text: out + '--' + boundary + '--\r\n', type: 'multipart/form-data; boundary=' + boundary};
  }
  if (body instanceof URLSearchParams) return {text: body.toString(), type: 'application/x-www-form-urlencoded;charset=UTF-8'};
  if (body instanceof Blob) return {text: body._text, type: body.type};
  return {text: String(body), type: ''};
}
function withBody(headers, encoded) {
  var list = headers.slice();
  if (encoded.type && !hasHeader(list, 'Content-Type')) list.push(['Content-Type', encoded.type]);
  return list;
}

// ---- Headers, Response and fetch ----
function Headers(init) {
  Object.defineProperty(this, '_h', {value: []});
  var self = this;
  if (init instanceof Headers) init._h.forEach(function (h) { self._h.push([h[0], h[1]]); });
  else if (Array.isArray(init)) init.forEach(function (h) { self.append(h[0], h[1]); });
  else if (init && typeof init === 'object') Object.keys(init).forEach(function (k) { self.append(k, init[k]); });
}
Headers.prototype.append = function (k, v) { this._h.push([String(k).toLowerCase(), String(v)]); };
Headers.prototype.set = function (k, v) { this['delete'](k); this.append(k, v); };
Headers.prototype['delete'] = function (k) {
  k = String(k).toLowerCase();
  for (var i = this._h.length - 1; i >= 0; --i) if (this._h[i][0] === k) this._h.splice(i, 1);
};
Headers.prototype.get = function (k) {
  k = String(k).toLowerCase();
  var found = this._h.filter(function (h) { return h[0] === k; }).map(function (h) { return h[1]; });
  return found.length ? found.join(', ') : null;
};
Headers.prototype.has = function (k) { return this.get(k) !== null; };
Headers.prototype.forEach = function (fn, self) {
  this._h.slice().forEach(function (h) { fn.call(self, h[1], h[0], this); }, this);
};
Headers.prototype.entries = function () { return this._h.map(function (h) { return [h[0], h[1]]; })[Symbol.iterator](); };
Headers.prototype.keys = function () { return this._h.map(function (h) { return h[0]; })[Symbol.iterator](); };
Headers.prototype.values = function () { return this._h.map(function (h) { return h[1]; })[Symbol.iterator](); };
Headers.prototype[Symbol.iterator] = Headers.prototype.entries;
G.Headers = Headers;

function Response(body, init) {
  init = init || {};
  Object.defineProperty(this, '_body', {value: body === undefined || body === null ? '' : String(body)});
  this.status = init.status === undefined ? 200 : Number(init.status);
  this.statusText = init.statusText === undefined ? '' : String(init.statusText);
  this.ok = this.status >= 200 && this.status < 300;
  this.headers = init.headers instanceof Headers ? init.headers : new Headers(init.headers);
  this.url = init.url || '';
  this.type = 'basic';
  this.redirected = false;
  this.bodyUsed = false;
}
Response.prototype.text = function () {
  if (this.bodyUsed) return Promise.reject(new TypeError('The body was already read'));
  this.bodyUsed = true;
  return Promise.resolve(this._body);
};
Response.prototype.json = function () { return this.text().then(function (t) { return JSON.parse(t); }); };
Response.prototype.blob = function () {
  var type = this.headers.get('content-type') || '';
  return this.text().then(function (t) { return new Blob([t], {type: type}); });
};
Response.prototype.clone = function () {
  if (this.bodyUsed) throw new TypeError('The body was already read');
  return new Response(this._body, {status: this.status, statusText: this.statusText, headers: new Headers(this.headers), url: this.url});
};
G.Response = Response;

G.fetch = function (input, init) {
  init = init || {};
  return new Promise(function (resolve, reject) {
    var url = input instanceof URL ? input.href : (input && typeof input === 'object' && input.url) ? input.url : String(input);
    var method = String(init.method || (input && input.method) || 'GET').toUpperCase();
    var resolved = N.resolve(url);
    if (!resolved) { reject(new TypeError('Failed to fetch: not a URL')); return; }
    var headers = [];
    new Headers(init.headers || (input && input.headers)).forEach(function (v, k) { headers.push([k, v]); });
    var encoded = encodeBody(method === 'GET' || method === 'HEAD' ? null : init.body);
    function settle(res) {
      if (!res || !res.ok) { reject(new TypeError('Failed to fetch')); return; }
      resolve(new Response(res.body, {status: res.status, statusText: res.statusText, headers: res.headers, url: res.url}));
    }
    var local = blobResult(resolved);
    if (local) { setTimer(function () { settle(local); }, 0); return; }
    if (!N.xhrSend(method, resolved, withBody(headers, encoded), encoded.text, 0, settle)) reject(new TypeError('Failed to fetch'));
  });
};

// ---- Image ----
function Image(width, height) {
  var img = G.document.createElement('img');
  if (width !== undefined) img.setAttribute('width', String(width));
  if (height !== undefined) img.setAttribute('height', String(height));
  return img;
}
Image.prototype = I.protos.Element;
G.Image = Image;

// ---- XMLHttpRequest ----
function XMLHttpRequest() {
  this.readyState = 0; this.status = 0; this.statusText = ''; this.responseText = ''; this.response = '';
  this.responseURL = ''; this.responseType = ''; this.timeout = 0; this.withCredentials = false;
  this.onreadystatechange = null; this.onload = null; this.onerror = null; this.ontimeout = null;
  this.onabort = null; this.onloadend = null; this.onloadstart = null; this.onprogress = null;
  Object.defineProperty(this, '_r', {value: {headers: [], responseHeaders: [], id: 0}, writable: true});
}
XMLHttpRequest.UNSENT = 0; XMLHttpRequest.OPENED = 1; XMLHttpRequest.HEADERS_RECEIVED = 2;
XMLHttpRequest.LOADING = 3; XMLHttpRequest.DONE = 4;
XMLHttpRequest.prototype = Object.create(G.EventTarget.prototype);
XMLHttpRequest.prototype.constructor = XMLHttpRequest;
function xhrFire(x, type) { var ev = new Event(type); dispatch(x, ev); }
function xhrState(x, state) { x.readyState = state; xhrFire(x, 'readystatechange'); }
XMLHttpRequest.prototype.open = function (method, url, async) {
  if (arguments.length < 2) throw new TypeError('Not enough arguments');
  if (this._r.id) { N.xhrAbort(this._r.id); }
  var resolved = N.resolve(String(url));
  if (!resolved) throw new SyntaxError('Invalid URL: ' + url);
  this._r = {method: String(method).toUpperCase(), url: resolved, headers: [], responseHeaders: [], id: 0, sent: false,
             async: async !== false};
  this.status = 0; this.statusText = ''; this.responseText = ''; this.response = ''; this.responseURL = '';
  xhrState(this, 1);
};
XMLHttpRequest.prototype.setRequestHeader = function (name, value) {
  if (this.readyState !== 1 || this._r.sent) throw new Error('InvalidStateError');
  this._r.headers.push([String(name), String(value)]);
};
XMLHttpRequest.prototype.overrideMimeType = function () {};
// Ends a request with its result; a synchronous one only announces the last state.
function xhrFinish(x, r, res) {
  r.id = 0;
  if (!res || !res.ok) {
    x.readyState = 4; x.status = 0;
    xhrFire(x, 'readystatechange');
    xhrFire(x, res && res.errorCode === -1001 ? 'timeout' : 'error');
    xhrFire(x, 'loadend');
    return;
  }
  r.responseHeaders = res.headers;
  x.status = res.status; x.statusText = res.statusText; x.responseURL = res.url;
  x.responseText = res.body;
  if (x.responseType === 'json') { try { x.response = JSON.parse(res.body); } catch (e) { x.response = null; } }
  else x.response = res.body;
  if (r.async) { xhrState(x, 2); xhrState(x, 3); }
  xhrState(x, 4);
  xhrFire(x, 'load');
  xhrFire(x, 'loadend');
}
XMLHttpRequest.prototype.send = function (body) {
  if (this.readyState !== 1 || this._r.sent) throw new Error('InvalidStateError');
  var r = this._r, x = this;
  r.sent = true;
  var encoded = encodeBody(r.method === 'GET' || r.method === 'HEAD' ? null : body);
  var headers = withBody(r.headers, encoded), timeout = Number(x.timeout) || 0;
  var local = blobResult(r.url);
  if (!r.async) {
    xhrFinish(x, r, local || N.xhrSendSync(r.method, r.url, headers, encoded.text, timeout));
    return;
  }
  xhrFire(x, 'loadstart');
  function done(res) { if (x._r === r) xhrFinish(x, r, res); }
  if (local) { r.timer = setTimer(function () { r.timer = 0; done(local); }, 0); return; }
  r.id = N.xhrSend(r.method, r.url, headers, encoded.text, timeout, done);
};
XMLHttpRequest.prototype.abort = function () {
  var r = this._r;
  if (r.id) { N.xhrAbort(r.id); r.id = 0; }
  if (r.timer) { clearTimer(r.timer); r.timer = 0; }
  this._r = {headers: [], responseHeaders: [], id: 0};
  if (r.sent) {
    this.readyState = 4; this.status = 0;
    xhrFire(this, 'readystatechange');
    xhrFire(this, 'abort');
    xhrFire(this, 'loadend');
  }
  this.readyState = 0;
};
XMLHttpRequest.prototype.getResponseHeader = function (name) {
  if (this.readyState < 2) return null;
  var n = String(name).toLowerCase(), found = [];
  this._r.responseHeaders.forEach(function (h) { if (h[0].toLowerCase() === n) found.push(h[1]); });
  return found.length ? found.join(', ') : null;
};
XMLHttpRequest.prototype.getAllResponseHeaders = function () {
  if (this.readyState < 2) return '';
  return this._r.responseHeaders.map(function (h) { return h[0].toLowerCase() + ': ' + h[1] + '\r\n'; }).join('');
};
G.XMLHttpRequest = XMLHttpRequest;
}))JS";
}

}  // namespace platform::web
