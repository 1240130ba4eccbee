#!/usr/bin/env python3
# Prints a digest of the pixels of one rectangle of an X window dump (xwd):
#   region_hash.py DUMP X Y WIDTH HEIGHT
import hashlib
import struct
import sys

data = open(sys.argv[1], 'rb').read()
header = struct.unpack('>25I', data[:100])
header_size, width, height = header[0], header[4], header[5]
bits_per_pixel, bytes_per_line, colours = header[11], header[12], header[19]
x, y, w, h = (int(v) for v in sys.argv[2:6])
if x < 0 or y < 0 or x + w > width or y + h > height:
    sys.exit('the rectangle lies outside the dump')
start = header_size + colours * 12
step = bits_per_pixel // 8
rows = b''.join(data[start + (y + r) * bytes_per_line + x * step:start + (y + r) * bytes_per_line + (x + w) * step]
                for r in range(h))
print(hashlib.md5(rows).hexdigest())
