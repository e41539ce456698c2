#!/usr/bin/env python3
"""Writes the golden save store from the stored format's rules alone (no code of the game):
keys are "_" + MD5 of the name in upper-case hex + "_"; an integer v is stored as
v XOR (K * 0x01010101) with K the key table byte at the key code, and its check "<name>Check"
holds D("%d" of v); the key code is stored plain.
Run it only to change the golden file on purpose: python3 make-store.py KEYTABLE.hex > UserDefault.xml
"""
import hashlib
import struct
import sys

table = bytes.fromhex(open(sys.argv[1]).read().split("\n", 1)[1].replace("\n", "").replace(" ", ""))
assert len(table) == 256
KEY_CODE = 200
K = table[KEY_CODE]


def D(text):
    return "_" + hashlib.md5(text.encode()).hexdigest().upper() + "_"


def scrambled(v):
    s = (v & 0xFFFFFFFF) ^ (K * 0x01010101)
    return struct.unpack("<i", struct.pack("<I", s))[0]


entries = {D("keyCode"): str(KEY_CODE)}


def put_int(name, v, check=None):
    entries[D(name)] = str(scrambled(v))
    entries[D(name + "Check")] = D(str(v if check is None else check))


# The first entry every save writes: without it the store is no complete save and is set aside.
put_int("m_settingSound", 0)
put_int("m_month", 7)
put_int("m_money", 23456)
put_int("m_point", 123)
put_int("m_bonusType", 2)
put_int("m_isNotice", 0)
# Out of its range (0 and up): the game keeps the default.
put_int("m_timePause", -5)
# Item states after a gap: 19 lies after the missing ones from 6 on (a damaged store loads it).
for i, state in enumerate([0, 2, 0, 1, 0, 0]):
    put_int(f"m_getItemState_{i}", state)
put_int("m_getItemState_19", 1)
for i in range(9):
    put_int(f"m_getCharState_{i}", 1 if i == 2 else 0)
# Item coordinates are whole numbers.
put_int("m_saveItemInfo_0.type", 9)
put_int("m_saveItemInfo_0.pos.x", 100)
put_int("m_saveItemInfo_0.pos.y", 200)
put_int("m_timeAdRefreshTime", 45)
# Edited by hand after the save: the check no longer matches, so the game keeps its default.
put_int("m_gameState", 1, check=2)

print('<?xml version="1.0" encoding="utf-8"?>')
print("<userDefault>")
for key in sorted(entries):
    print(f'  <entry key="{key}" value="{entries[key]}" />')
print("</userDefault>")
