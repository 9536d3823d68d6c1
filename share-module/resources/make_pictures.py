#!/usr/bin/env python3
"""Draws the share module's pictures (simple shapes of our own) as PNG files.

Run from this folder to write ShareJQ.bundle/*.png and app/*.png again:
    python3 make_pictures.py
"""
import hashlib
import math
import os
import struct
import zlib


def png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def colour(name):
    h = hashlib.md5(name.encode()).digest()
    return (60 + h[0] % 160, 60 + h[1] % 160, 60 + h[2] % 160)


def shape(name, kind, width, height):
    r, g, b = colour(name)
    def pixel(x, y):
        u = (x + 0.5) / width
        v = (y + 0.5) / height
        if kind == "circle":
            inside = (u - 0.5) ** 2 + (v - 0.5) ** 2 <= 0.25
            ring = inside and (u - 0.5) ** 2 + (v - 0.5) ** 2 >= 0.16
            if not inside:
                return (0, 0, 0, 0)
            return (255, 255, 255, 255) if ring else (r, g, b, 255)
        if kind == "border":
            edge = min(u, v, 1 - u, 1 - v) < 0.04
            return (255, 81, 14, 255) if edge else (0, 0, 0, 0)
        if kind == "cross":
            near = abs(u - v) < 0.08 or abs(u + v - 1) < 0.08
            inside = (u - 0.5) ** 2 + (v - 0.5) ** 2 <= 0.25
            return (255, 255, 255, 255) if near and inside else ((120, 120, 120, 200) if inside else (0, 0, 0, 0))
        if kind == "qr":
            cell = int(u * 21) * 31 + int(v * 21) * 17
            dark = (hashlib.md5((name + str(cell)).encode()).digest()[0] & 1) == 1
            return (0, 0, 0, 255) if dark else (255, 255, 255, 255)
        if kind == "stripe":
            band = int(u * 8) % 2 == 0
            return (r, g, b, 255) if band else (min(255, r + 40), min(255, g + 40), min(255, b + 40), 255)
        # a rounded square with a lighter stripe
        corner = 0.2
        dx = max(corner - u, u - (1 - corner), 0)
        dy = max(corner - v, v - (1 - corner), 0)
        if dx * dx + dy * dy > corner * corner:
            return (0, 0, 0, 0)
        light = 0.4 < v < 0.6
        return (min(255, r + 60), min(255, g + 60), min(255, b + 60), 255) if light else (r, g, b, 255)
    return pixel


def draw(folder, name, kind, width, height, scales=(1,)):
    for scale in scales:
        suffix = "" if scale == 1 else "@%dx" % scale
        png(os.path.join(folder, name + suffix + ".png"), width * scale, height * scale,
            shape(name, kind, width * scale, height * scale))


BUNDLE = "ShareJQ.bundle"
APP = "app"
for tab in ("recommand", "type", "company", "about"):
    for state in ("unselect", "select"):
        draw(BUNDLE, "sharejqsdk_menu_%s_icon_%s" % (tab, state), "square", 25, 25, (1, 2))
draw(BUNDLE, "mide_Share", "circle", 60, 60, (1, 2))
draw(BUNDLE, "sharejqsdk_main_menu_center_share", "square", 30, 30, (1, 2))
for category in ("jinrong", "yiliao", "eat", "zhu", "xing", "wan"):
    draw(BUNDLE, "sharejqsdk_category_" + category, "circle", 100, 100)
for app in range(1, 7):
    draw(BUNDLE, "app%d_logo" % app, "square", 60, 60)
    draw(BUNDLE, "app%d_icon" % app, "stripe", 133, 84)
    draw(BUNDLE, "app%d_qrcode" % app, "qr", 97, 97)
draw(BUNDLE, "sharejqsdk_appshare_main_banner", "stripe", 320, 120, (1, 2))
draw(BUNDLE, "sharejqsdk_appshare_head_back", "square", 22, 22, (1, 2))
draw(BUNDLE, "sharejqsdk_appshare_head_back_on", "square", 22, 22, (1, 2))
draw(BUNDLE, "sharejqsdk_appshare_item_select_icon", "circle", 20, 20, (1, 2))
draw(BUNDLE, "sharejqsdk_main_icon_border_select", "border", 133, 84)
draw(BUNDLE, "image0", "stripe", 240, 200)
draw(BUNDLE, "image02", "stripe", 240, 200)
draw(BUNDLE, "bg", "stripe", 320, 568)
draw(APP, "main_badge", "circle", 18, 18, (1, 2))
draw(APP, "sharejqsdk_category_indicator", "circle", 100, 100)
draw(BUNDLE, "sharejqsdk_cancel", "cross", 25, 25, (1, 2))
draw(APP, "sharejqsdk_cancel", "cross", 25, 25, (1, 2))
