#!/usr/bin/env python3
# Whether a window is painted on the screen: compares one rectangle of two
# screen pictures (binary PPM, as tests/support/screen_shot writes them), the
# one taken before the window opened and the one taken while it is open.
#   window_painted.py BEFORE AFTER X Y WIDTH HEIGHT
# A painted window covers what was there before and is not black: at most a
# third of its pixels may be black, and at most a third may be as they were
# before it opened (a window left unpainted shows black without a compositing
# manager and what lies below it with one). Prints the two shares; exits 1
# when the window is not painted.
import sys


def read_ppm(path):
    data = open(path, 'rb').read()
    fields = []
    at = 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    if fields[0] != b'P6' or fields[3] != b'255':
        sys.exit(path + ': not a binary PPM of 8-bit colours')
    return int(fields[1]), int(fields[2]), data[at + 1:]


width, height, before = read_ppm(sys.argv[1])
width_after, height_after, after = read_ppm(sys.argv[2])
if (width, height) != (width_after, height_after):
    sys.exit('the two pictures differ in size')
x, y, w, h = (int(v) for v in sys.argv[3:7])
x0, y0 = max(x, 0), max(y, 0)
x1, y1 = min(x + w, width), min(y + h, height)
if x1 <= x0 or y1 <= y0:
    sys.exit('the rectangle lies outside the screen')
black = unchanged = 0
for row in range(y0, y1):
    start, end = (row * width + x0) * 3, (row * width + x1) * 3
    now, then = after[start:end], before[start:end]
    for i in range(0, end - start, 3):
        pixel = now[i:i + 3]
        black += pixel == b'\0\0\0'
        unchanged += pixel == then[i:i + 3]
count = (x1 - x0) * (y1 - y0)
print('black %d%%, as before %d%%' % (100 * black // count, 100 * unchanged // count))
sys.exit(0 if black * 3 <= count and unchanged * 3 <= count else 1)
