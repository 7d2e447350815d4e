#!/usr/bin/env python3
"""Writes the hand-made seed inputs of the ghost-record fuzz target into fuzz/seeds/ghost_record/.

Each input is a flag byte (bit 0: a local playback test) and a record: version byte, event count,
metadata block (61 bytes, 31 in version 1), events (type byte, int32 time, payload), CRC-32, all
big-endian. Usage: tools/ghost_seeds/make_seeds.py
"""
import os
import random
import struct
import zlib

PAYLOAD = {1: 0, 2: 4, 3: 0, 4: 4, 5: 0, 6: 4, 7: 0, 8: 4, 9: 4, 10: 4, 11: 12, 12: 25, 13: 4, 14: 16, 15: 4,
           16: 16, 17: 4, 18: 0, 19: 4}


def metadata(version, spot=7):
    block = struct.pack(">hhBhiiiiq", 1, 2, 1, spot, 1, 61234, 1500, 0, 4242)
    if version == 2:
        block += struct.pack(">iq", 1700000000, 987654321) + bytes(range(1, 10)) + bytes(range(0, 9))
    return block


def payload(kind, rng):
    n = PAYLOAD[kind]
    if kind == 12:
        return struct.pack(">fffBfff", 1.0, 0.0, 250.0, 4, 0.5, 1.5, -0.25)
    return b"".join(struct.pack(">f", rng.uniform(-10, 300)) for _ in range(n // 4))


def record(version, events, rng):
    body = struct.pack(">bi", version, len(events)) + metadata(version)
    for kind, time in events:
        body += struct.pack(">bi", kind, time) + payload(kind, rng)
    return body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out = os.path.join(root, "fuzz", "seeds", "ghost_record")
    os.makedirs(out, exist_ok=True)
    rng = random.Random(67)
    run = [(rng.choice([k for k in PAYLOAD if k != 12]), i * 40000) for i in range(499)] + [(12, 499 * 40000)]
    seeds = {
        "knockout-100-bytes.bin": b"\0" + record(2, [(12, 2345678)], rng),
        "version-1.bin": b"\0" + record(1, [(13, 1000), (12, 2000)], rng),
        "synthetic-500-events.bin": b"\0" + record(2, run, rng),
        "ends-on-landing-local-test.bin": b"\1" + record(2, [(6, 1000), (13, 2000)], rng),
    }
    for name, data in seeds.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
