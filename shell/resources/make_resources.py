#!/usr/bin/env python3
"""Writes the second-level menu's property list and draws its pictures
(simple shapes of our own) as PNG files.

Run from this folder to write app/SubHomeMenu.plist and app/*.png again:
    python3 make_resources.py
"""
import hashlib
import os
import plistlib
import struct
import zlib

APP = "app"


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
    return (70 + h[0] % 150, 70 + h[1] % 150, 70 + h[2] % 150)


def icon(name, glyph, pressed, side):
    """A rounded square in the name's colour with a white glyph; darker when pressed."""
    r, g, b = colour(name)
    if pressed:
        r, g, b = r * 2 // 3, g * 2 // 3, b * 2 // 3

    def pixel(x, y):
        u = (x + 0.5) / side
        v = (y + 0.5) / side
        corner = 0.22
        dx = max(corner - u, u - (1 - corner), 0)
        dy = max(corner - v, v - (1 - corner), 0)
        if dx * dx + dy * dy > corner * corner:
            return (0, 0, 0, 0)
        cu, cv = u - 0.5, v - 0.5
        if glyph == 0:
            mark = 0.04 <= cu * cu + cv * cv <= 0.08
        elif glyph == 1:
            mark = abs(cv) < 0.06 and abs(cu) < 0.25 or abs(cu) < 0.06 and abs(cv) < 0.25
        elif glyph == 2:
            mark = cv > -0.22 and cv < 0.2 and abs(cu) < (cv + 0.22) * 0.6
        else:
            mark = abs(cu) < 0.22 and abs(cv) < 0.22 and not (abs(cu) < 0.12 and abs(cv) < 0.12)
        return (255, 255, 255, 255) if mark else (r, g, b, 255)

    return pixel


def back_arrow(side):
    def pixel(x, y):
        u = (x + 0.5) / side
        v = (y + 0.5) / side
        on = abs((v - 0.5) - (0.55 - u)) < 0.045 and 0.3 < u < 0.58 and v <= 0.5 or \
            abs((v - 0.5) + (0.55 - u)) < 0.045 and 0.3 < u < 0.58 and v >= 0.5
        return (255, 255, 255, 255) if on else (0, 0, 0, 0)
    return pixel


def draw_icon(name, glyph):
    for pressed in (False, True):
        file_name = "sub_icon_%s%s@2x.png" % (name, "_sel" if pressed else "")
        png(os.path.join(APP, file_name), 96, 96, icon(name, glyph, pressed, 96))


def item(code, hint, image, router="", test_router="", show="1", sub_list=None):
    entry = {
        "isShow": show,
        "menuCode": code,
        "menuIcon": image,
        "menuHint": hint,
        "router": router,
        "testRouter": test_router,
        "menuVersion": "1.0",
        "menuImage": "sub_icon_" + image,
        "menuSelImage": "sub_icon_%s_sel" % image,
    }
    if sub_list is not None:
        entry["subList"] = sub_list
    return entry


MENU = {
    "customerManagement": [
        item("clientList", "客户列表", "clients", "client/list"),
        item("nearbyClients", "附近客户", "nearby"),
        item("clientBirthday", "客户生日", "birthday", "client/birthday"),
        item("clientAnalysis", "客户分析", "analysis", sub_list=[
            item("policyAnalysis", "保单分析", "analysis", "client/policyAnalysis"),
            item("familyAnalysis", "家庭分析", "clients", "client/familyAnalysis"),
        ]),
        item("hidden", "旧版客户", "clients", "client/old"),
    ],
    "performanceManagement": [
        item("myPerformance", "个人业绩", "performance", "performance/mine"),
        item("teamPerformance", "团队业绩", "team", "performance/team"),
        item("ranking", "业绩排行", "ranking", "performance/ranking"),
    ],
    "quickServices": [
        item("preservation", "保全服务", "service", sub_list=[
            item("photoUpload", "照片上传", "service"),
            item("claim", "理赔报案", "policy"),
            item("claimLookup", "理赔进度", "progress"),
            item("externalLink", "客服热线", "service", "tel:95500"),
            item("externalLink", "网上营业厅", "policy", "https://hall.agent-app.invalid/index.html", "service/hall"),
            item("unknownService", "柜面预约", "service"),
        ]),
        item("pocketInsurance1", "口袋保险", "pocket"),
        item("pocketInsurance2", "口袋保单", "policy"),
        item("activities", "精彩活动", "activity"),
    ],
    "myTools": [
        item("proposal", "计划书", "plan", "tools/proposal"),
        item("businessCard", "电子名片", "card", "tools/card"),
        item("scanner", "扫一扫", "scan", "tools/scan"),
        item("secondFeature", "保费试算", "calculator"),
    ],
    "insuranceManagement": [
        item("eInsure", "电子投保", "insure", "insure/electronic"),
        item("insureProgress", "投保进度", "progress", "insure/progress"),
        item("draftInsure", "暂存投保", "insure", "insure/drafts", show="0"),
    ],
    "manpowerDevelopment": [
        item("recruit", "增员管理", "recruit", "manpower/recruit"),
        item("training", "培训课程", "training", "manpower/training"),
    ],
    "newsSharing": [
        item("RMZX", "热门资讯", "news", "news/hot"),
        item("subscription", "澜舍订阅", "subscribe"),
        item("morningPaper", "每日早报", "morning", "news/morning"),
    ],
    "integratedFinance": [
        item("finance", "金融服务", "finance", sub_list=[
            item("externalLink", "银行服务", "finance", "bankapp://open", "finance/bank"),
            item("externalLink", "基金账户", "finance", "fundapp://open"),
            item("activities", "理财活动", "activity"),
        ]),
    ],
}

GLYPHS = {
    "clients": 0, "nearby": 2, "birthday": 1, "analysis": 3, "performance": 2, "team": 0, "ranking": 3,
    "service": 1, "pocket": 3, "policy": 0, "progress": 2, "activity": 1, "plan": 3, "card": 0, "scan": 3,
    "calculator": 1, "insure": 0, "recruit": 2, "training": 1, "news": 3, "subscribe": 1, "morning": 0,
    "finance": 2,
}

if __name__ == "__main__":
    os.makedirs(APP, exist_ok=True)
    with open(os.path.join(APP, "SubHomeMenu.plist"), "wb") as f:
        plistlib.dump(MENU, f, sort_keys=False)
    for name, glyph in GLYPHS.items():
        draw_icon(name, glyph)
    png(os.path.join(APP, "sub_home_back@2x.png"), 88, 88, back_arrow(88))
