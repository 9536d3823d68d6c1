#!/usr/bin/env python3
"""Writes ShareJQ.bundle/LocalData.plist: the catalogue shipped with the module
(six apps over four categories and three companies), in the reply-item form."""
import plistlib

APPS = [
    ("a1", "安心理财", "金融", "恒信保险", "稳健理财，随时查看收益。"),
    ("a2", "健康管家", "医", "康泰健康", "预约挂号、体检报告一手掌握。"),
    ("a3", "美食地图", "食", "乐行科技", "发现身边的好味道。"),
    ("a4", "出行助手", "行", "乐行科技", "公交、地铁与打车一站查询。"),
    ("a5", "保单管家", "金融", "恒信保险", "家庭保单统一管理，到期提醒。"),
    ("a6", "家庭医生", "医", "康泰健康", "在线问诊，专业医生随时解答。"),
]

items = []
for n, (app_id, name, category, company, description) in enumerate(APPS, start=1):
    items.append({
        "appId": app_id,
        "appName": name,
        "category": category,
        "company": company,
        "companyDescription": description,
        "iosUrl": "https://apps.agent-app.example/ios/" + app_id,
        "iosIsShow": "1",
        "isRecommend": "1",
        "index": str(n),
        "primaryColor": "#2D7FF9",
        "androidPkg": "com.agentapp." + app_id,
        "androidUrl": "https://apps.agent-app.example/android/" + app_id,
        "androidVersion": "1.0",
        "androidAppSize": "12M",
        "androidIsShow": "1",
        "imgs": [
            {"imgId": app_id + "-logo", "imgType": "OVANELOGOIMG", "imgUrl": "app%d_logo" % n, "updateTime": "2026-01-01"},
            {"imgId": app_id + "-icon", "imgType": "OVANEICONIMG", "imgUrl": "app%d_icon" % n, "updateTime": "2026-01-01"},
            {"imgId": app_id + "-qr", "imgType": "OVANEQRCODEIMG", "imgUrl": "app%d_qrcode" % n, "updateTime": "2026-01-01"},
        ],
    })

text = plistlib.dumps(items).decode()
# Only the property list itself: no document type line.
text = "\n".join(line for line in text.splitlines() if not line.startswith("<!DOCTYPE")) + "\n"
with open("ShareJQ.bundle/LocalData.plist", "w") as f:
    f.write(text)
