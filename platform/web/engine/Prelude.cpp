// The part of the page environment written in JavaScript: events and their
// dispatch, location, history, navigator, console, dialogs, forms, storage,
// base64 and the prototypes of the node objects. It runs once in each new
// context as a function of the native helpers (N) and the global object (G),
// and returns the hooks the native side calls (with, in hooks.internal, what
// the services part of the environment builds on: PreludeServices.cpp).
#include "platform/web/engine/Prelude.h"

namespace platform::web {

// Evaluating this text only yields a function; nothing of the page environment exists until the
// caller calls it with N and G and keeps the hooks it returns. Native code finds those hooks by
// name: MutationObservers::deliver() reads hooks.mutations, and ScriptContext::wrap() looks
// prototypes up under names such as Element, Form and Document, as hooks.protos spells them.
// Renaming one side alone breaks the link without a build error. The returned pointer is to a
// string literal, so it stays valid for the whole run and must not be freed.
const char* preludeSource() {
  // In a raw literal the backslashes of the regular expressions reach the script unchanged, and
  // the script must not contain the closing delimiter. Comments inside are part of the script.
  // Top-level statements run in order: prototypes must exist before defineHandler() and
  // defineClass() use them, and hooks.protos must be set before hooks.internal copies it. Listener
  // and handler tables are WeakMaps, so they do not keep a node's object alive; N.retain is called
  // when a node first gets an entry, or its listeners could vanish with a collected object.
  // dispatch() fixes the event's path before any listener runs.
  return R"JS((function (N, G) {
'use strict';
var hooks = {};
// An exception no page script caught goes to the log, to window.onerror
// (message, source, line, column, error) and to the window's error listeners.
var reporting = false;
function report(e, source) {
  var message = String(e instanceof Error || (e && e.message !== undefined) ? (e.name ? e.name + ': ' : '') + e.message : e);
  var src = String(e && e.sourceURL || source || ''), line = Number(e && e.line || 0), column = Number(e && e.column || 0);
  try { N.reportError(message, src, line); } catch (ignored) {}
  if (reporting) return;
  reporting = true;
  try {
    var h = handlerProps.get(G);
    var fn = h && h.error && h.error.fn;
    if (typeof fn === 'function') fn.call(G, message, src, line, column, e);
  } catch (x) {
    try { N.reportError('in window.onerror: ' + String(x), String(x && x.sourceURL || ''), Number(x && x.line || 0)); } catch (ignored) {}
  }
  try {
    var ev = new Event('error', {cancelable: true});
    ev.message = message; ev.filename = src; ev.lineno = line; ev.colno = column; ev.error = e;
    Object.defineProperty(ev, '_noHandler', {value: true});
    dispatch(G, ev);
  } catch (ignored) {}
  reporting = false;
}
hooks.pageError = function (e, source) { report(e, source); };

// ---- events ----
function Event(type, init) {
  if (!(this instanceof Event)) throw new TypeError("Failed to construct 'Event'");
  if (arguments.length < 1) throw new TypeError('Not enough arguments');
  init = init || {};
  this.type = String(type);
  this.bubbles = !!init.bubbles;
  this.cancelable = !!init.cancelable;
  this.defaultPrevented = false;
  this.target = null;
  this.currentTarget = null;
  this.eventPhase = 0;
  this.timeStamp = Date.now();
  this.isTrusted = false;
  Object.defineProperty(this, '_stop', {value: false, writable: true});
  Object.defineProperty(this, '_stopNow', {value: false, writable: true});
}
Event.NONE = 0; Event.CAPTURING_PHASE = 1; Event.AT_TARGET = 2; Event.BUBBLING_PHASE = 3;
Event.prototype.preventDefault = function () { if (this.cancelable) this.defaultPrevented = true; };
Event.prototype.stopPropagation = function () { this._stop = true; };
Event.prototype.stopImmediatePropagation = function () { this._stop = true; this._stopNow = true; };
Event.prototype.initEvent = function (type, bubbles, cancelable) {
  this.type = String(type); this.bubbles = !!bubbles; this.cancelable = !!cancelable;
};
Object.defineProperty(Event.prototype, 'srcElement', {get: function () { return this.target; }});
Object.defineProperty(Event.prototype, 'returnValue', {
  get: function () { return !this.defaultPrevented; },
  set: function (v) { if (!v) this.preventDefault(); }
});
function CustomEvent(type, init) {
  Event.call(this, type, init);
  this.detail = init && init.detail !== undefined ? init.detail : null;
}
CustomEvent.prototype = Object.create(Event.prototype);
CustomEvent.prototype.constructor = CustomEvent;
CustomEvent.prototype.initCustomEvent = function (type, bubbles, cancelable, detail) {
  this.initEvent(type, bubbles, cancelable); this.detail = detail;
};
function UIEvent(type, init) {
  Event.call(this, type, init);
  this.view = init && init.view !== undefined ? init.view : null;
  this.detail = init && init.detail || 0;
}
UIEvent.prototype = Object.create(Event.prototype);
UIEvent.prototype.constructor = UIEvent;
UIEvent.prototype.initUIEvent = function (type, bubbles, cancelable, view, detail) {
  this.initEvent(type, bubbles, cancelable); this.view = view; this.detail = detail || 0;
};
function modifiers(ev, init) {
  ev.ctrlKey = !!init.ctrlKey; ev.shiftKey = !!init.shiftKey; ev.altKey = !!init.altKey; ev.metaKey = !!init.metaKey;
}
function MouseEvent(type, init) {
  UIEvent.call(this, type, init);
  init = init || {};
  this.clientX = init.clientX || 0; this.clientY = init.clientY || 0;
  this.screenX = init.screenX || 0; this.screenY = init.screenY || 0;
  this.button = init.button || 0; this.buttons = init.buttons || 0;
  this.relatedTarget = init.relatedTarget || null;
  modifiers(this, init);
}
MouseEvent.prototype = Object.create(UIEvent.prototype);
MouseEvent.prototype.constructor = MouseEvent;
// Page coordinates count the page's scroll position in.
Object.defineProperty(MouseEvent.prototype, 'pageX', {get: function () { return this.clientX + (G.pageXOffset || 0); }});
Object.defineProperty(MouseEvent.prototype, 'pageY', {get: function () { return this.clientY + (G.pageYOffset || 0); }});
Object.defineProperty(MouseEvent.prototype, 'which', {get: function () { return this.button + 1; }});
MouseEvent.prototype.initMouseEvent = function (type, bubbles, cancelable, view, detail, screenX, screenY, clientX, clientY,
                                                ctrlKey, altKey, shiftKey, metaKey, button, relatedTarget) {
  this.initUIEvent(type, bubbles, cancelable, view, detail);
  this.screenX = screenX || 0; this.screenY = screenY || 0; this.clientX = clientX || 0; this.clientY = clientY || 0;
  modifiers(this, {ctrlKey: ctrlKey, altKey: altKey, shiftKey: shiftKey, metaKey: metaKey});
  this.button = button || 0; this.relatedTarget = relatedTarget || null;
};
function KeyboardEvent(type, init) {
  UIEvent.call(this, type, init);
  init = init || {};
  this.key = init.key || ''; this.code = init.code || ''; this.repeat = !!init.repeat;
  this.keyCode = init.keyCode || 0; this.charCode = init.charCode || 0;
  modifiers(this, init);
}
KeyboardEvent.prototype = Object.create(UIEvent.prototype);
KeyboardEvent.prototype.constructor = KeyboardEvent;
Object.defineProperty(KeyboardEvent.prototype, 'which', {get: function () { return this.keyCode || this.charCode; }});

var listeners = new WeakMap();
function listenersOf(t, create) {
  var m = listeners.get(t);
  if (!m && create) {
    m = Object.create(null); listeners.set(t, m);
    if (t !== G && t.nodeType !== undefined) N.retain(t);
  }
  return m;
}
var EventTarget = function EventTarget() {};
EventTarget.prototype.addEventListener = function (type, fn, options) {
  var t = this == null ? G : this;
  if (typeof fn !== 'function' && !(fn && typeof fn.handleEvent === 'function')) return;
  var capture = typeof options === 'boolean' ? options : !!(options && options.capture);
  var once = !!(options && typeof options === 'object' && options.once);
  var m = listenersOf(t, true);
  var list = m[type] || (m[type] = []);
  for (var i = 0; i < list.length; ++i) if (list[i].fn === fn && list[i].capture === capture) return;
  list.push({fn: fn, capture: capture, once: once, removed: false});
};
EventTarget.prototype.removeEventListener = function (type, fn, options) {
  var t = this == null ? G : this;
  var capture = typeof options === 'boolean' ? options : !!(options && options.capture);
  var m = listenersOf(t, false), list = m && m[type];
  if (!list) return;
  for (var i = 0; i < list.length; ++i) {
    if (!list[i].handler && list[i].fn === fn && list[i].capture === capture) { list[i].removed = true; list.splice(i, 1); return; }
  }
};
EventTarget.prototype.dispatchEvent = function (ev) {
  if (!(ev instanceof Event)) throw new TypeError('dispatchEvent needs an Event');
  return dispatch(this == null ? G : this, ev);
};
// ---- on<event> handlers: properties of windows, documents and elements ----
// A handler set as a property holds until the element's on<event> attribute
// changes; otherwise the attribute's text is the handler, compiled once.
var windowEvents = {load: 1, unload: 1, beforeunload: 1, hashchange: 1, popstate: 1, pageshow: 1, pagehide: 1,
                    resize: 1, message: 1, online: 1, offline: 1, orientationchange: 1, storage: 1};
var elementEvents = ['abort', 'blur', 'change', 'click', 'contextmenu', 'dblclick', 'error', 'focus', 'input',
                     'invalid', 'keydown', 'keypress', 'keyup', 'load', 'mousedown', 'mouseenter', 'mouseleave',
                     'mousemove', 'mouseout', 'mouseover', 'mouseup', 'mousewheel', 'reset', 'resize', 'scroll',
                     'select', 'submit', 'touchstart', 'touchmove', 'touchend', 'touchcancel', 'wheel',
                     'animationend', 'transitionend', 'webkitanimationend', 'webkittransitionend'];
var handlerProps = new WeakMap(), handlerCode = new WeakMap();
function attributeHolder(t, type) {
  if (t === G) return windowEvents[type] && G.document ? G.document.body : null;
  if (t.nodeType !== 1) return null;
  if (t.tagName === 'BODY' && windowEvents[type]) return null;
  return t;
}
function handlerGet(t, type) {
  var el = attributeHolder(t, type);
  var code = el ? el.getAttribute('on' + type) : null;
  var set = handlerProps.get(t);
  if (set && (type in set) && set[type].code === code) return set[type].fn;
  if (code === null) return null;
  var cache = handlerCode.get(t);
  if (!cache) { cache = Object.create(null); handlerCode.set(t, cache); if (t !== G) N.retain(t); }
  if (!cache[type] || cache[type].code !== code) {
    var fn = null;
    try { fn = new Function('event', code); } catch (e) { report(e); }
    cache[type] = {code: code, fn: fn};
  }
  return cache[type].fn;
}
function handlerSet(t, type, fn) {
  var set = handlerProps.get(t);
  if (!set) { set = Object.create(null); handlerProps.set(t, set); if (t !== G) N.retain(t); }
  var el = attributeHolder(t, type);
  set[type] = {fn: typeof fn === 'function' ? fn : null, code: el ? el.getAttribute('on' + type) : null};
  // A handler takes its turn among the listeners from when it is first set (one from markup had
  // the first turn); null gives the turn up.
  var m = listenersOf(t, true), list = m[type] || (m[type] = []), at = -1;
  for (var i = 0; i < list.length; ++i) if (list[i].handler) at = i;
  var turn = {handler: true, capture: false, once: false, removed: false};
  if (typeof fn === 'function' && at < 0) {
    if (set[type].code !== null) list.unshift(turn); else list.push(turn);
  }
  else if (typeof fn !== 'function' && at >= 0) { list[at].removed = true; list.splice(at, 1); }
}
function defineHandler(on, type) {
  Object.defineProperty(on, 'on' + type, {
    configurable: true, enumerable: true,
    get: function () { return handlerGet(this == null ? G : this, type); },
    set: function (fn) { handlerSet(this == null ? G : this, type, fn); }
  });
}
function handlerOf(t, type) {
  if (t === G || t.nodeType !== undefined) return handlerGet(t, type);
  var h = t['on' + type];
  return typeof h === 'function' ? h : null;
}
function callHandler(t, h, ev) {
  try { if (h.call(t, ev) === false) ev.preventDefault(); } catch (e) { report(e); }
}
function invoke(t, ev, phase) {
  ev.currentTarget = t;
  var h = phase !== 1 && !ev._noHandler ? handlerOf(t, ev.type) : null;
  var m = listenersOf(t, false), list = m && m[ev.type] ? m[ev.type].slice() : [];
  // A handler with no turn of its own (one from markup) comes first.
  var placed = false;
  for (var k = 0; k < list.length; ++k) if (list[k].handler) placed = true;
  if (h && !placed) callHandler(t, h, ev);
  for (var i = 0; i < list.length && !ev._stopNow; ++i) {
    var l = list[i];
    if (l.removed) continue;
    if (l.handler) {
      if (h) callHandler(t, h, ev);
      continue;
    }
    if (phase === 1 && !l.capture) continue;
    if (phase === 3 && l.capture) continue;
    if (l.once) t.removeEventListener.call(t, ev.type, l.fn, l.capture);
    try {
      if (typeof l.fn === 'function') l.fn.call(t, ev); else l.fn.handleEvent(ev);
    } catch (e) { report(e); }
  }
}
function parentOf(t) {
  if (t === G) return null;
  var p = t.parentNode;
  if (p) return p;
  return t.nodeType === 9 ? G : null;
}
function dispatch(target, ev) {
  ev.target = target;
  var path = [];
  for (var t = parentOf(target); t; t = parentOf(t)) path.push(t);
  ev.eventPhase = 1;
  for (var i = path.length - 1; i >= 0 && !ev._stop; --i) invoke(path[i], ev, 1);
  ev.eventPhase = 2;
  if (!ev._stop) invoke(target, ev, 2);
  if (ev.bubbles) {
    ev.eventPhase = 3;
    for (var j = 0; j < path.length && !ev._stop; ++j) invoke(path[j], ev, 3);
  }
  ev.eventPhase = 0;
  ev.currentTarget = null;
  return !ev.defaultPrevented;
}
hooks.fire = function (target, type, bubbles, cancelable) {
  var ev = new Event(type, {bubbles: bubbles, cancelable: cancelable});
  ev.isTrusted = true;
  return dispatch(target || G, ev);
};

// ---- default actions: links and forms ----
function formOf(el) {
  for (var n = el.parentNode; n; n = n.parentNode) if (n.nodeType === 1 && n.tagName === 'FORM') return n;
  return null;
}
function encodeForm(pairs) {
  return pairs.map(function (p) {
    return encodeURIComponent(p[0]).replace(/%20/g, '+') + '=' + encodeURIComponent(p[1]).replace(/%20/g, '+');
  }).join('&');
}
// The form's data set: the name and value of every control that takes part, in tree order.
function formPairs(form, submitter) {
  var pairs = [];
  var fields = form.elements;
  for (var i = 0; i < fields.length; ++i) {
    var f = fields[i], name = f.getAttribute('name');
    if (!name || f.matches(':disabled') || f.tagName === 'FIELDSET' || f.tagName === 'OUTPUT' || f.tagName === 'OBJECT') continue;
    var tag = f.tagName, type = f.type;
    if (tag === 'BUTTON' || type === 'submit' || type === 'image') {
      if (f === submitter) pairs.push([name, f.value]);
      continue;
    }
    if (type === 'button' || type === 'reset' || type === 'file') continue;
    if ((type === 'checkbox' || type === 'radio') && !f.checked) continue;
    if (tag === 'SELECT') {
      var opts = f.options;
      for (var k = 0; k < opts.length; ++k) if (opts[k].selected && !opts[k].disabled) pairs.push([name, opts[k].value]);
      continue;
    }
    pairs.push([name, f.value]);
  }
  return pairs;
}
function submitForm(form, submitter, fireSubmit) {
  if (fireSubmit) {
    var ev = new Event('submit', {bubbles: true, cancelable: true});
    ev.isTrusted = true;
    if (!dispatch(form, ev)) return;
  }
  var method = (form.getAttribute('method') || 'get').toLowerCase();
  N.submit(form.getAttribute('action') || '', method === 'post' ? 'POST' : 'GET', encodeForm(formPairs(form, submitter)));
}
function runJavaScriptUrl(href) {
  var code = href.replace(/^\s*javascript:/i, '');
  try { code = decodeURIComponent(code); } catch (e) {}
  try { (0, eval)(code); } catch (e) { report(e); }
}
function activate(el) {
  for (var n = el; n && n.nodeType === 1; n = n.parentNode) {
    var tag = n.tagName;
    if (tag === 'A' || tag === 'AREA') {
      var href = n.getAttribute('href');
      if (href === null) return;
      if (/^\s*javascript:/i.test(href)) { runJavaScriptUrl(href); return; }
      N.navigate(href, 'link');
      return;
    }
    var type = (n.getAttribute('type') || '').toLowerCase();
    if ((tag === 'INPUT' && (type === 'submit' || type === 'image')) || (tag === 'BUTTON' && (type === '' || type === 'submit'))) {
      var form = formOf(n);
      if (form) submitForm(form, n, true);
      return;
    }
  }
}
function fireTrusted(target, type) {
  var ev = new Event(type, {bubbles: true});
  ev.isTrusted = true;
  dispatch(target, ev);
}
// A click on a checkbox or radio button changes it before the click's
// listeners run; a cancelled click changes it back, a kept one fires input and change.
hooks.click = function (el) {
  var checkable = el.tagName === 'INPUT' && (el.type === 'checkbox' || el.type === 'radio') && !el.disabled;
  var group = [], was = checkable ? el.checked : false;
  if (checkable && el.type === 'radio' && el.name) {
    var radios = (el.form || el.ownerDocument).getElementsByTagName('input');
    for (var i = 0; i < radios.length; ++i) if (radios[i].type === 'radio' && radios[i].checked) group.push(radios[i]);
  }
  if (checkable) el.checked = el.type === 'checkbox' ? !was : true;
  var ev = new MouseEvent('click', {bubbles: true, cancelable: true});
  ev.isTrusted = true;
  var kept = dispatch(el, ev);
  if (checkable) {
    if (!kept) {
      el.checked = was;
      group.forEach(function (r) { r.checked = true; });
    } else if (el.checked !== was) {
      fireTrusted(el, 'input');
      fireTrusted(el, 'change');
    }
    return;
  }
  if (kept) activate(el);
};

// ---- prototypes of the node objects ----
var NodeProto = Object.create(EventTarget.prototype);
var ElementProto = Object.create(NodeProto);
var DocumentProto = Object.create(NodeProto);
var TextProto = Object.create(NodeProto);
var FormProto = Object.create(ElementProto);
ElementProto.closest = function (selector) {
  for (var n = this; n && n.nodeType === 1; n = n.parentNode) if (n.matches(selector)) return n;
  return null;
};
ElementProto.focus = function () {};
ElementProto.blur = function () {};
ElementProto.scrollIntoView = function () {};
ElementProto.insertAdjacentHTML = function (where, html) {
  var holder = this.ownerDocument.createElement('div');
  holder.innerHTML = html;
  var frag = this.ownerDocument.createDocumentFragment();
  while (holder.firstChild) frag.appendChild(holder.firstChild);
  where = String(where).toLowerCase();
  if (where === 'beforebegin') { if (this.parentNode) this.parentNode.insertBefore(frag, this); }
  else if (where === 'afterbegin') this.insertBefore(frag, this.firstChild);
  else if (where === 'beforeend') this.appendChild(frag);
  else if (where === 'afterend') { if (this.parentNode) this.parentNode.insertBefore(frag, this.nextSibling); }
  else throw new SyntaxError('insertAdjacentHTML: ' + where);
};
// The page scrolls in the view's scroll view; elements themselves do not scroll.
function pageScroller(el) { return el.nodeName === 'HTML' || el.nodeName === 'BODY'; }
[['scrollLeft', 0], ['scrollTop', 1]].forEach(function (p) {
  Object.defineProperty(ElementProto, p[0], {
    get: function () { return pageScroller(this) ? N.scrollOffset()[p[1]] : 0; },
    set: function (v) {
      if (!pageScroller(this)) return;
      var o = N.scrollOffset(); o[p[1]] = Number(v) || 0; N.scrollTo(o[0], o[1]);
    }
  });
});
Object.defineProperty(ElementProto, 'classList', {get: function () {
  var el = this;
  function words() { return (el.className || '').split(/\s+/).filter(function (w) { return w; }); }
  var list = {
    add: function () { var w = words(); for (var i = 0; i < arguments.length; ++i) if (w.indexOf(String(arguments[i])) < 0) w.push(String(arguments[i])); el.className = w.join(' '); },
    remove: function () { var rm = Array.prototype.map.call(arguments, String); el.className = words().filter(function (x) { return rm.indexOf(x) < 0; }).join(' '); },
    contains: function (c) { return words().indexOf(String(c)) >= 0; },
    toggle: function (c, force) {
      var has = list.contains(c), want = force === undefined ? !has : !!force;
      if (want && !has) list.add(c); else if (!want && has) list.remove(c);
      return want;
    },
    item: function (i) { var w = words(); return i < w.length ? w[i] : null; },
    toString: function () { return el.className; }
  };
  Object.defineProperty(list, 'length', {get: function () { return words().length; }});
  return list;
}});
Object.defineProperty(ElementProto, 'dataset', {get: function () {
  var el = this;
  function attr(k) { return 'data-' + String(k).replace(/[A-Z]/g, function (c) { return '-' + c.toLowerCase(); }); }
  function value(k) { if (typeof k !== 'string') return undefined; var v = el.getAttribute(attr(k)); return v === null ? undefined : v; }
  return new Proxy({}, {
    get: function (t, k) { return value(k); },
    set: function (t, k, v) { el.setAttribute(attr(k), String(v)); return true; },
    has: function (t, k) { return typeof k === 'string' && el.hasAttribute(attr(k)); },
    deleteProperty: function (t, k) { el.removeAttribute(attr(k)); return true; },
    ownKeys: function () {
      return el.getAttributeNames().filter(function (n) { return n.indexOf('data-') === 0; }).map(function (n) {
        return n.slice(5).replace(/-([a-z])/g, function (m, c) { return c.toUpperCase(); });
      });
    },
    getOwnPropertyDescriptor: function (t, k) {
      var v = value(k);
      return v === undefined ? undefined : {value: v, writable: true, enumerable: true, configurable: true};
    }
  });
}});
FormProto.submit = function () { submitForm(this, null, false); };
FormProto.reset = function () {
  var ev = new Event('reset', {bubbles: true, cancelable: true});
  ev.isTrusted = true;
  if (dispatch(this, ev)) N.resetForm(this);
};

// ---- FormData ----
function FormData(form) {
  Object.defineProperty(this, '_e', {value: []});
  if (form !== undefined) {
    if (!form || form.tagName !== 'FORM') throw new TypeError("Failed to construct 'FormData': not a form");
    var pairs = formPairs(form, null);
    for (var i = 0; i < pairs.length; ++i) this._e.push(pairs[i]);
  }
}
function formValue(v) { return (G.Blob && v instanceof G.Blob) ? v : String(v); }
FormData.prototype.append = function (name, value) { this._e.push([String(name), formValue(value)]); };
FormData.prototype['delete'] = function (name) {
  name = String(name);
  for (var i = this._e.length - 1; i >= 0; --i) if (this._e[i][0] === name) this._e.splice(i, 1);
};
FormData.prototype.get = function (name) {
  name = String(name);
  for (var i = 0; i < this._e.length; ++i) if (this._e[i][0] === name) return this._e[i][1];
  return null;
};
FormData.prototype.getAll = function (name) {
  name = String(name);
  return this._e.filter(function (e) { return e[0] === name; }).map(function (e) { return e[1]; });
};
FormData.prototype.has = function (name) { return this.get(name) !== null; };
FormData.prototype.set = function (name, value) {
  name = String(name);
  var at = -1;
  for (var i = this._e.length - 1; i >= 0; --i) if (this._e[i][0] === name) { at = i; this._e.splice(i, 1); }
  if (at < 0) at = this._e.length;
  this._e.splice(at, 0, [name, formValue(value)]);
};
FormData.prototype.forEach = function (fn, self) {
  var list = this._e.slice();
  for (var i = 0; i < list.length; ++i) fn.call(self, list[i][1], list[i][0], this);
};
FormData.prototype.entries = function () { return this._e.map(function (e) { return [e[0], e[1]]; })[Symbol.iterator](); };
FormData.prototype.keys = function () { return this._e.map(function (e) { return e[0]; })[Symbol.iterator](); };
FormData.prototype.values = function () { return this._e.map(function (e) { return e[1]; })[Symbol.iterator](); };
FormData.prototype[Symbol.iterator] = FormData.prototype.entries;
G.FormData = FormData;
DocumentProto.createEvent = function (kind) {
  kind = String(kind);
  var ev = /custom/i.test(kind) ? new CustomEvent('') : /mouse/i.test(kind) ? new MouseEvent('')
         : /key/i.test(kind) ? new KeyboardEvent('') : /^ui/i.test(kind) ? new UIEvent('') : new Event('');
  return ev;
};
Object.defineProperty(DocumentProto, 'defaultView', {get: function () { return G; }});
Object.defineProperty(DocumentProto, 'activeElement', {get: function () { return this.body; }});
DocumentProto.hasFocus = function () { return true; };
Object.defineProperty(DocumentProto, 'hidden', {get: function () { return false; }});
Object.defineProperty(DocumentProto, 'visibilityState', {get: function () { return 'visible'; }});
elementEvents.forEach(function (type) { defineHandler(ElementProto, type); defineHandler(DocumentProto, type); });
defineHandler(DocumentProto, 'readystatechange');

// Node type and document position constants, on the constructor and on every node.
var nodeConstants = {ELEMENT_NODE: 1, ATTRIBUTE_NODE: 2, TEXT_NODE: 3, CDATA_SECTION_NODE: 4,
                     PROCESSING_INSTRUCTION_NODE: 7, COMMENT_NODE: 8, DOCUMENT_NODE: 9, DOCUMENT_TYPE_NODE: 10,
                     DOCUMENT_FRAGMENT_NODE: 11, DOCUMENT_POSITION_DISCONNECTED: 1, DOCUMENT_POSITION_PRECEDING: 2,
                     DOCUMENT_POSITION_FOLLOWING: 4, DOCUMENT_POSITION_CONTAINS: 8, DOCUMENT_POSITION_CONTAINED_BY: 16,
                     DOCUMENT_POSITION_IMPLEMENTATION_SPECIFIC: 32};
Object.keys(nodeConstants).forEach(function (k) { Object.defineProperty(NodeProto, k, {value: nodeConstants[k]}); });

// ---- attributes: a snapshot map with indexed and named access ----
function Attr(owner, name) {
  this.ownerElement = owner; this.name = name; this.localName = name; this.nodeName = name;
  this.specified = true; this.namespaceURI = null; this.prefix = null;
}
Attr.prototype.nodeType = 2;
['value', 'nodeValue', 'textContent'].forEach(function (k) {
  Object.defineProperty(Attr.prototype, k, {
    get: function () { var v = this.ownerElement ? this.ownerElement.getAttribute(this.name) : null; return v === null ? '' : v; },
    set: function (v) { if (this.ownerElement) this.ownerElement.setAttribute(this.name, String(v)); }
  });
});
var NamedNodeMapProto = {
  item: function (i) { return this[i] || null; },
  getNamedItem: function (name) {
    name = String(name).toLowerCase();
    return this._el.hasAttribute(name) ? new Attr(this._el, name) : null;
  },
  setNamedItem: function (attr) { this._el.setAttribute(attr.name, attr.value); return null; },
  removeNamedItem: function (name) {
    var a = this.getNamedItem(name);
    if (!a) { var e = new Error('The attribute was not found.'); e.name = 'NotFoundError'; throw e; }
    this._el.removeAttribute(a.name);
    return a;
  }
};
Object.defineProperty(ElementProto, 'attributes', {get: function () {
  var el = this, names = el.getAttributeNames(), map = Object.create(NamedNodeMapProto);
  Object.defineProperty(map, '_el', {value: el});
  Object.defineProperty(map, 'length', {value: names.length});
  for (var i = 0; i < names.length; ++i) {
    var a = new Attr(el, names[i]);
    map[i] = a;
    if (!(names[i] in map)) Object.defineProperty(map, names[i], {value: a, configurable: true});
  }
  return map;
}});
ElementProto.getAttributeNode = function (name) {
  name = String(name).toLowerCase();
  return this.hasAttribute(name) ? new Attr(this, name) : null;
};

var NodeListProto = {
  forEach: function (fn, self) { for (var i = 0; i < this.length; ++i) fn.call(self, this[i], i, this); },
  entries: function () { return Array.prototype.slice.call(this).entries(); },
  keys: function () { return Array.prototype.slice.call(this).keys(); },
  values: function () { return Array.prototype.slice.call(this).values(); }
};
NodeListProto[Symbol.iterator] = function () { return Array.prototype.slice.call(this)[Symbol.iterator](); };
hooks.protos = {Node: NodeProto, Element: ElementProto, Document: DocumentProto, Text: TextProto, Form: FormProto,
                NodeList: NodeListProto};

function defineClass(name, proto) {
  var C = function () { throw new TypeError('Illegal constructor'); };
  C.prototype = proto;
  Object.defineProperty(proto, 'constructor', {value: C, writable: true, configurable: true});
  G[name] = C;
  return C;
}
var NodeC = defineClass('Node', NodeProto);
Object.keys(nodeConstants).forEach(function (k) { NodeC[k] = nodeConstants[k]; });
G.Attr = Attr;
defineClass('Element', ElementProto);
defineClass('HTMLElement', ElementProto);
defineClass('Document', DocumentProto);
defineClass('HTMLDocument', DocumentProto);
defineClass('Text', TextProto);
defineClass('CharacterData', TextProto);
defineClass('HTMLFormElement', FormProto);
G.EventTarget = EventTarget;
G.Event = Event;
G.CustomEvent = CustomEvent;
G.MouseEvent = MouseEvent;
G.UIEvent = UIEvent;
G.KeyboardEvent = KeyboardEvent;

// ---- the window ----
['addEventListener', 'removeEventListener', 'dispatchEvent'].forEach(function (k) {
  G[k] = EventTarget.prototype[k];
});
elementEvents.concat(Object.keys(windowEvents)).forEach(function (type) {
  if (!G.hasOwnProperty('on' + type)) defineHandler(G, type);
});
G.window = G; G.self = G; G.top = G; G.parent = G; G.frames = G;
G.frameElement = null;
G.opener = null;
G.closed = false;
G.name = '';
G.devicePixelRatio = 2;
var size = N.viewport();
// The view's size now (it changes with the view's frame; resize tells the page).
[['innerWidth', 0], ['innerHeight', 1], ['outerWidth', 0], ['outerHeight', 1]].forEach(function (p) {
  Object.defineProperty(G, p[0], {get: function () { return N.viewport()[p[1]]; }, set: function () {},
                                  configurable: true, enumerable: true});
});
G.screen = {width: size[0], height: size[1], availWidth: size[0], availHeight: size[1], colorDepth: 24, pixelDepth: 24};
[['scrollX', 0], ['scrollY', 1], ['pageXOffset', 0], ['pageYOffset', 1]].forEach(function (p) {
  Object.defineProperty(G, p[0], {get: function () { return N.scrollOffset()[p[1]]; }, set: function () {},
                                  configurable: true, enumerable: true});
});
function scrollArguments(x, y, from) {
  if (x && typeof x === 'object') { y = x.top; x = x.left; }
  var o = from ? N.scrollOffset() : [0, 0], now = N.scrollOffset();
  return [x === undefined ? now[0] : o[0] + (Number(x) || 0), y === undefined ? now[1] : o[1] + (Number(y) || 0)];
}
G.scrollTo = function (x, y) { var a = scrollArguments(x, y, false); N.scrollTo(a[0], a[1]); };
G.scroll = G.scrollTo;
G.scrollBy = function (x, y) { var a = scrollArguments(x, y, true); N.scrollTo(a[0], a[1]); };
G.focus = function () {}; G.blur = function () {}; G.close = function () {};
G.open = function (url) { if (url !== undefined && url !== null && String(url) !== '') N.navigate(String(url), 'location'); return null; };
G.getComputedStyle = function (el) { return N.computedStyle(el); };
G.matchMedia = function (q) { return {matches: false, media: String(q), addListener: function () {}, removeListener: function () {}}; };
G.postMessage = function () {};
G.alert = function (message) { N.dialog('alert', arguments.length ? String(message) : ''); };
G.confirm = function (message) { N.dialog('confirm', arguments.length ? String(message) : ''); return false; };
G.prompt = function (message) { N.dialog('prompt', arguments.length ? String(message) : ''); return null; };

function show(v) {
  if (typeof v === 'string') return v;
  if (v && typeof v === 'object' && !(v instanceof Error) && v.nodeType === undefined) {
    try { return JSON.stringify(v); } catch (e) {}
  }
  return String(v);
}
function logger(level) {
  return function () { N.log(level, Array.prototype.map.call(arguments, show).join(' ')); };
}
G.console = {log: logger('log'), info: logger('info'), debug: logger('debug'), warn: logger('warn'),
             error: logger('error'), trace: logger('trace'), dir: logger('log'),
             assert: function (c) { if (!c) N.log('error', 'Assertion failed'); },
             time: function () {}, timeEnd: function () {}, group: function () {}, groupEnd: function () {}};

// ---- location and history ----
var location = {};
['href', 'protocol', 'host', 'hostname', 'port', 'pathname', 'search', 'hash', 'origin'].forEach(function (k) {
  Object.defineProperty(location, k, {
    enumerable: true,
    get: function () { return N.urlPart(k); },
    set: function (v) { if (k === 'href') N.navigate(String(v), 'location'); else if (k !== 'origin') N.setUrlPart(k, String(v)); }
  });
});
location.assign = function (url) { N.navigate(String(url), 'location'); };
location.replace = function (url) { N.navigate(String(url), 'replace'); };
location.reload = function () { N.navigate('', 'reload'); };
location.toString = function () { return N.urlPart('href'); };
Object.defineProperty(G, 'location', {
  configurable: false, enumerable: true,
  get: function () { return location; },
  set: function (v) { N.navigate(String(v), 'location'); }
});
// The states of this document's session history entries, by their place in the history.
var historyStates = Object.create(null);
function cloneState(state) {
  if (state === undefined || state === null || typeof state !== 'object') return state === undefined ? null : state;
  try { return JSON.parse(JSON.stringify(state)); } catch (e) { return state; }
}
function changeHistory(state, url, push) {
  N.replaceUrl(url === undefined || url === null ? '' : String(url), push);
  historyStates[N.historyIndex()] = cloneState(state);
}
G.history = {
  back: function () { N.historyGo(-1); },
  forward: function () { N.historyGo(1); },
  go: function (n) { N.historyGo(Number(n) || 0); },
  pushState: function (state, title, url) { changeHistory(state, url, true); },
  replaceState: function (state, title, url) { changeHistory(state, url, false); }
};
Object.defineProperty(G.history, 'length', {get: function () { return N.historyLength(); }});
Object.defineProperty(G.history, 'state', {get: function () {
  var s = historyStates[N.historyIndex()];
  return s === undefined ? null : s;
}});
hooks.historyEvent = function (type, oldURL, newURL) {
  var ev = new Event(type);
  ev.isTrusted = true;
  if (type === 'popstate') ev.state = G.history.state;
  else { ev.oldURL = oldURL; ev.newURL = newURL; }
  dispatch(G, ev);
};

// ---- navigator ----
G.navigator = {appName: 'PageView', product: '', language: 'zh-CN', languages: ['zh-CN', 'zh'],
               onLine: true, cookieEnabled: true, platform: '', vendor: '', maxTouchPoints: 5,
               javaEnabled: function () { return false; }};
Object.defineProperty(G.navigator, 'userAgent', {get: function () { return N.userAgent(); }});
Object.defineProperty(G.navigator, 'appVersion', {get: function () { return N.userAgent().replace(/^[^\/]*\//, ''); }});

// ---- base64 ----
var B64 = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/';
G.btoa = function (s) {
  s = String(s);
  var out = '';
  for (var i = 0; i < s.length; i += 3) {
    var a = s.charCodeAt(i), b = s.charCodeAt(i + 1), c = s.charCodeAt(i + 2);
    if (a > 255 || b > 255 || c > 255) throw new Error('InvalidCharacterError');
    var n = (a << 16) | ((b || 0) << 8) | (c || 0);
    out += B64[(n >> 18) & 63] + B64[(n >> 12) & 63] + (i + 1 < s.length ? B64[(n >> 6) & 63] : '=') +
           (i + 2 < s.length ? B64[n & 63] : '=');
  }
  return out;
};
G.atob = function (s) {
  s = String(s).replace(/[\s=]+/g, '');
  var out = '', bits = 0, value = 0;
  for (var i = 0; i < s.length; ++i) {
    var d = B64.indexOf(s[i]);
    if (d < 0) throw new Error('InvalidCharacterError');
    value = (value << 6) | d; bits += 6;
    if (bits >= 8) { bits -= 8; out += String.fromCharCode((value >> bits) & 255); }
  }
  return out;
};

// ---- transitions ----
// A change of an element's inline style that a transition covers ends with
// transitionend after the transition's delay and duration, on the page's
// timers (the values themselves change at once); a new change of the same
// property replaces the one running.
var runningTransitions = new WeakMap();
function TransitionEvent(type, init) {
  Event.call(this, type, init);
  this.propertyName = init && init.propertyName || '';
  this.elapsedTime = init && init.elapsedTime || 0;
  this.pseudoElement = '';
}
TransitionEvent.prototype = Object.create(Event.prototype);
TransitionEvent.prototype.constructor = TransitionEvent;
G.TransitionEvent = TransitionEvent;
hooks.transitions = function (el, list) {
  var running = runningTransitions.get(el);
  if (!running) { running = Object.create(null); runningTransitions.set(el, running); }
  list.forEach(function (t) {
    var property = t[0], delay = t[1], duration = t[2];
    if (running[property]) G.clearTimeout(running[property]);
    running[property] = G.setTimeout(function () {
      delete running[property];
      var ev = new TransitionEvent('transitionend', {bubbles: true, propertyName: property, elapsedTime: duration / 1000});
      ev.isTrusted = true;
      dispatch(el, ev);
    }, delay + duration);
  });
};

// ---- mutation observers ----
// The native side keeps what each observer watches and hands over the
// records of changes (hooks.mutations); they reach the callbacks as a microtask.
var mutationObservers = Object.create(null), nextObserver = 0, mutationsQueued = false;
function MutationRecord() {}
function MutationObserver(callback) {
  if (!(this instanceof MutationObserver)) throw new TypeError("Failed to construct 'MutationObserver'");
  if (typeof callback !== 'function') throw new TypeError("Failed to construct 'MutationObserver': the callback is not a function");
  Object.defineProperty(this, '_id', {value: ++nextObserver});
  Object.defineProperty(this, '_callback', {value: callback});
  Object.defineProperty(this, '_records', {value: [], writable: true});
}
MutationObserver.prototype.observe = function (target, options) {
  if (!target || typeof target.nodeType !== 'number') throw new TypeError("Failed to execute 'observe' on 'MutationObserver': the target is not a node");
  options = options || {};
  var attributes = options.attributes, characterData = options.characterData, filter = options.attributeFilter;
  if (attributes === undefined && (options.attributeOldValue !== undefined || filter !== undefined)) attributes = true;
  if (characterData === undefined && options.characterDataOldValue !== undefined) characterData = true;
  var fail = !options.childList && !attributes && !characterData
    ? "the options must ask for at least one of 'childList', 'attributes' and 'characterData'"
    : (options.attributeOldValue || filter !== undefined) && !attributes ? "'attributes' is false with attribute options"
    : options.characterDataOldValue && !characterData ? "'characterData' is false with 'characterDataOldValue'" : '';
  if (fail) throw new TypeError("Failed to execute 'observe' on 'MutationObserver': " + fail + '.');
  mutationObservers[this._id] = this;
  N.observeMutations(this._id, target, !!options.childList, !!attributes, !!characterData, !!options.subtree,
                     !!options.attributeOldValue, !!options.characterDataOldValue,
                     filter === undefined || filter === null ? null : Array.prototype.map.call(filter, String));
};
MutationObserver.prototype.disconnect = function () {
  N.disconnectMutations(this._id);
  this._records = [];
  delete mutationObservers[this._id];
};
MutationObserver.prototype.takeRecords = function () {
  var list = this._records;
  this._records = [];
  return list;
};
function deliverMutations() {
  mutationsQueued = false;
  var ids = Object.keys(mutationObservers).map(Number).sort(function (a, b) { return a - b; });
  for (var i = 0; i < ids.length; ++i) {
    var ob = mutationObservers[ids[i]];
    if (!ob || !ob._records.length) continue;
    var list = ob.takeRecords();
    try { ob._callback.call(ob, list, ob); } catch (e) { report(e); }
  }
}
hooks.mutations = function (list) {
  for (var i = 0; i < list.length; ++i) {
    var r = list[i];
    for (var j = 0; j < r.observers.length; ++j) {
      var ob = mutationObservers[r.observers[j]];
      if (!ob) continue;
      var rec = new MutationRecord();
      rec.type = r.type; rec.target = r.target;
      rec.addedNodes = r.addedNodes.slice(); rec.removedNodes = r.removedNodes.slice();
      rec.previousSibling = r.previousSibling; rec.nextSibling = r.nextSibling;
      rec.attributeName = r.attributeName; rec.attributeNamespace = null;
      rec.oldValue = r.old[j] ? r.oldValue : null;
      ob._records.push(rec);
    }
  }
  if (!mutationsQueued) {
    mutationsQueued = true;
    Promise.resolve().then(deliverMutations);
  }
};
G.MutationObserver = MutationObserver;
G.WebKitMutationObserver = MutationObserver;
G.MutationRecord = MutationRecord;

hooks.internal = {Event: Event, dispatch: dispatch, report: report, formPairs: formPairs, protos: hooks.protos};
return hooks;
}))JS";
}

}  // namespace platform::web
