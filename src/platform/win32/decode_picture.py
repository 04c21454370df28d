#!/usr/bin/env python3
"""Build step: decodes one of the program's pictures (PNG, GIF, baseline JPEG) into the frames the
Windows program draws, so that it carries them decoded and starts no decoder to show them:

    decode_picture.py IN OUT

OUT holds, little-endian: "LDP1", width, height, frame count, each frame's delay in hundredths of
a second (as the GIF gives it; 0 for a still picture), then each frame's pixels, rows from the
top, each pixel blue, green, red, alpha, the colours not multiplied by alpha. A GIF's frames are
composed as a player shows them, each over what the one before left. The JPEG decoder works as
libjpeg's defaults do (the integer inverse DCT, its colour conversion), so the pixels are those the
system's decoder gave before. Only the Python standard library is used.
"""

import struct
import sys
import zlib


class Picture:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.frames = []  # each a bytearray of BGRA pixels
        self.delays = []


# ---- PNG -------------------------------------------------------------------------------------

def decode_png(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, palette, transparency = 8, bytearray(), None, None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"tRNS":
            transparency = body
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    if depth != 8 or interlace != 0 or colour not in (0, 2, 3, 4, 6):
        raise ValueError(f"PNG of depth {depth}, colour type {colour}, interlace {interlace} is not handled")
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    stride = width * channels
    raw = zlib.decompress(bytes(idat))
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = row[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                row[i] = (row[i] + left) & 0xFF
            elif kind == 2:
                row[i] = (row[i] + up) & 0xFF
            elif kind == 3:
                row[i] = (row[i] + ((left + up) >> 1)) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
            elif kind != 0:
                raise ValueError(f"PNG filter {kind}")
        rows.append(row)
        previous = row
    out = bytearray()
    for row in rows:
        for x in range(width):
            p = row[x * channels:(x + 1) * channels]
            if colour == 6:
                r, g, b, a = p
            elif colour == 2:
                r, g, b = p
                a = 0 if transparency and struct.unpack(">HHH", transparency) == (r, g, b) else 255
            elif colour == 3:
                r, g, b = palette[p[0] * 3:p[0] * 3 + 3]
                a = transparency[p[0]] if transparency and p[0] < len(transparency) else 255
            elif colour == 4:
                r = g = b = p[0]
                a = p[1]
            else:
                r = g = b = p[0]
                a = 0 if transparency and struct.unpack(">H", transparency)[0] == r else 255
            out += bytes((b, g, r, a))
    picture = Picture(width, height)
    picture.frames.append(out)
    picture.delays.append(0)
    return picture


# ---- GIF -------------------------------------------------------------------------------------

def lzw(data, minimum, count):
    clear, end = 1 << minimum, (1 << minimum) + 1
    out = bytearray()
    table, size, previous = None, minimum + 1, None
    bits = value = 0
    for byte in data:
        value |= byte << bits
        bits += 8
        while bits >= size:
            code = value & ((1 << size) - 1)
            value >>= size
            bits -= size
            if code == clear:
                table = [bytes((i,)) for i in range(clear)] + [b"", b""]
                size, previous = minimum + 1, None
                continue
            if code == end:
                return bytes(out[:count])
            if previous is None:
                entry = table[code]
            elif code < len(table):
                entry = table[code]
                table.append(previous + entry[:1])
            else:
                entry = previous + previous[:1]
                table.append(entry)
            out += entry
            previous = entry
            if len(table) == (1 << size) and size < 12:
                size += 1
    return bytes(out[:count])


def decode_gif(data):
    if data[:6] not in (b"GIF87a", b"GIF89a"):
        raise ValueError("not a GIF")
    width, height, flags, _, _ = struct.unpack("<HHBBB", data[6:13])
    pos = 13
    global_palette = None
    if flags & 0x80:
        n = 3 << ((flags & 7) + 1)
        global_palette = data[pos:pos + n]
        pos += n
    picture = Picture(width, height)
    canvas = bytearray(width * height * 4)  # transparent to begin with
    transparent, delay, disposal = None, 0, 0
    while pos < len(data):
        block = data[pos]
        pos += 1
        if block == 0x3B:
            break
        if block == 0x21:
            label = data[pos]
            pos += 1
            body = bytearray()
            while data[pos]:
                body += data[pos + 1:pos + 1 + data[pos]]
                pos += 1 + data[pos]
            pos += 1
            if label == 0xF9:
                packed, delay, index = struct.unpack("<BHB", body[:4])
                disposal = (packed >> 2) & 7
                transparent = index if packed & 1 else None
            continue
        if block != 0x2C:
            raise ValueError(f"GIF block {block:#x}")
        left, top, w, h, flags = struct.unpack("<HHHHB", data[pos:pos + 9])
        pos += 9
        palette = global_palette
        if flags & 0x80:
            n = 3 << ((flags & 7) + 1)
            palette = data[pos:pos + n]
            pos += n
        if flags & 0x40:
            raise ValueError("interlaced GIF frames are not handled")
        minimum = data[pos]
        pos += 1
        stream = bytearray()
        while data[pos]:
            stream += data[pos + 1:pos + 1 + data[pos]]
            pos += 1 + data[pos]
        pos += 1
        indices = lzw(stream, minimum, w * h)
        before = bytearray(canvas)
        for y in range(h):
            for x in range(w):
                i = indices[y * w + x] if y * w + x < len(indices) else 0
                if i == transparent or not (0 <= left + x < width and 0 <= top + y < height):
                    continue
                r, g, b = palette[i * 3:i * 3 + 3]
                at = ((top + y) * width + left + x) * 4
                canvas[at:at + 4] = bytes((b, g, r, 255))
        picture.frames.append(bytearray(canvas))
        picture.delays.append(delay)
        if disposal == 2:
            for y in range(top, min(top + h, height)):
                for x in range(left, min(left + w, width)):
                    canvas[(y * width + x) * 4:(y * width + x) * 4 + 4] = b"\0\0\0\0"
        elif disposal == 3:
            canvas = before
        transparent, delay, disposal = None, 0, 0
    return picture


# ---- JPEG (baseline) -------------------------------------------------------------------------

ZIGZAG = [0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5, 12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6, 7,
          14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46,
          53, 60, 61, 54, 47, 55, 62, 63]

CONST_BITS, PASS1_BITS = 13, 2
FIX_0_298631336, FIX_0_390180644, FIX_0_541196100, FIX_0_765366865 = 2446, 3196, 4433, 6270
FIX_0_899976223, FIX_1_175875602, FIX_1_501321110, FIX_1_847759065 = 7373, 9633, 12299, 15137
FIX_1_961570560, FIX_2_053119869, FIX_2_562915447, FIX_3_072711026 = 16069, 16819, 20995, 25172


def descale(x, n):
    return (x + (1 << (n - 1))) >> n


def idct_1d(s0, s1, s2, s3, s4, s5, s6, s7, shift):
    """libjpeg's slow-but-accurate integer inverse DCT of one row or column."""
    z1 = (s2 + s6) * FIX_0_541196100
    tmp2 = z1 - s6 * FIX_1_847759065
    tmp3 = z1 + s2 * FIX_0_765366865
    tmp0 = (s0 + s4) << CONST_BITS
    tmp1 = (s0 - s4) << CONST_BITS
    tmp10, tmp13, tmp11, tmp12 = tmp0 + tmp3, tmp0 - tmp3, tmp1 + tmp2, tmp1 - tmp2
    t0, t1, t2, t3 = s7, s5, s3, s1
    z1, z2, z3, z4 = t0 + t3, t1 + t2, t0 + t2, t1 + t3
    z5 = (z3 + z4) * FIX_1_175875602
    t0 *= FIX_0_298631336
    t1 *= FIX_2_053119869
    t2 *= FIX_3_072711026
    t3 *= FIX_1_501321110
    z1 *= -FIX_0_899976223
    z2 *= -FIX_2_562915447
    z3 = z3 * -FIX_1_961570560 + z5
    z4 = z4 * -FIX_0_390180644 + z5
    t0 += z1 + z3
    t1 += z2 + z4
    t2 += z2 + z3
    t3 += z1 + z4
    return (descale(tmp10 + t3, shift), descale(tmp11 + t2, shift), descale(tmp12 + t1, shift),
            descale(tmp13 + t0, shift), descale(tmp13 - t0, shift), descale(tmp12 - t1, shift),
            descale(tmp11 - t2, shift), descale(tmp10 - t3, shift))


def idct_limit(v):
    """libjpeg's range limit after the inverse DCT: the level shift, then clamping by table."""
    v &= 1023
    if v < 128:
        return v + 128
    if v < 512:
        return 255
    if v < 896:
        return 0
    return v - 896


def idct_block(coefficients, quant):
    block = [coefficients[i] * quant[i] for i in range(64)]
    work = [0] * 64
    for c in range(8):
        column = block[c::8]
        if not any(column[1:]):
            work[c::8] = [column[0] << PASS1_BITS] * 8
        else:
            work[c::8] = idct_1d(*column, CONST_BITS - PASS1_BITS)
    out = [0] * 64
    for r in range(8):
        row = idct_1d(*work[r * 8:r * 8 + 8], CONST_BITS + PASS1_BITS + 3)
        out[r * 8:r * 8 + 8] = [idct_limit(v) for v in row]
    return out


class Bits:
    def __init__(self, data, pos):
        self.data, self.pos, self.value, self.count = data, pos, 0, 0

    def bit(self):
        if self.count == 0:
            byte = self.data[self.pos]
            self.pos += 1
            if byte == 0xFF:
                marker = self.data[self.pos]
                if marker == 0:
                    self.pos += 1
                elif 0xD0 <= marker <= 0xD7:
                    raise ValueError("restart markers are not handled")
            self.value, self.count = byte, 8
        self.count -= 1
        return (self.value >> self.count) & 1

    def bits(self, n):
        v = 0
        for _ in range(n):
            v = (v << 1) | self.bit()
        return v


def huffman_table(counts, symbols):
    table, code, k = {}, 0, 0
    for length in range(1, 17):
        for _ in range(counts[length - 1]):
            table[(length, code)] = symbols[k]
            code += 1
            k += 1
        code <<= 1
    return table


def huffman(bits, table):
    code = length = 0
    while length < 16:
        code = (code << 1) | bits.bit()
        length += 1
        if (length, code) in table:
            return table[(length, code)]
    raise ValueError("bad Huffman code")


def extend(v, n):
    return v - (1 << n) + 1 if n and v < (1 << (n - 1)) else v


def clamp(v):
    return 0 if v < 0 else 255 if v > 255 else v


def decode_jpeg(data):
    if data[:2] != b"\xff\xd8":
        raise ValueError("not a JPEG")
    pos, quant, tables, components = 2, {}, {}, []
    while True:
        if data[pos] != 0xFF:
            raise ValueError("JPEG marker expected")
        marker = data[pos + 1]
        length = struct.unpack(">H", data[pos + 2:pos + 4])[0]
        body = data[pos + 4:pos + 2 + length]
        pos += 2 + length
        if marker == 0xDB:
            i = 0
            while i < len(body):
                if body[i] >> 4:
                    raise ValueError("16-bit quantisation tables are not handled")
                table = [0] * 64
                for k in range(64):
                    table[ZIGZAG[k]] = body[i + 1 + k]
                quant[body[i] & 15] = table
                i += 65
        elif marker == 0xC4:
            i = 0
            while i < len(body):
                counts = body[i + 1:i + 17]
                n = sum(counts)
                tables[(body[i] >> 4, body[i] & 15)] = huffman_table(counts, body[i + 17:i + 17 + n])
                i += 17 + n
        elif marker == 0xC0:
            _, height, width, n = struct.unpack(">BHHB", body[:6])
            for c in range(n):
                ident, sampling, q = body[6 + 3 * c:9 + 3 * c]
                if sampling != 0x11:
                    raise ValueError("subsampled JPEG components are not handled")
                components.append({"id": ident, "q": q})
        elif marker in (0xC1, 0xC2, 0xC3, 0xC5, 0xC6, 0xC7, 0xC9, 0xCA, 0xCB, 0xCD, 0xCE, 0xCF):
            raise ValueError("only baseline JPEG is handled")
        elif marker == 0xDD:
            if struct.unpack(">H", body[:2])[0]:
                raise ValueError("restart intervals are not handled")
        elif marker == 0xDA:
            n = body[0]
            for c in range(n):
                ident, selectors = body[1 + 2 * c:3 + 2 * c]
                for component in components:
                    if component["id"] == ident:
                        component["dc"], component["ac"] = tables[(0, selectors >> 4)], tables[(1, selectors & 15)]
            break
    if len(components) != 3:
        raise ValueError("only three-component JPEG is handled")
    blocks_x, blocks_y = (width + 7) // 8, (height + 7) // 8
    planes = [bytearray(blocks_x * 8 * blocks_y * 8) for _ in components]
    bits = Bits(data, pos)
    predictions = [0, 0, 0]
    for by in range(blocks_y):
        for bx in range(blocks_x):
            for c, component in enumerate(components):
                coefficients = [0] * 64
                size = huffman(bits, component["dc"])
                predictions[c] += extend(bits.bits(size), size)
                coefficients[0] = predictions[c]
                k = 1
                while k < 64:
                    symbol = huffman(bits, component["ac"])
                    run, size = symbol >> 4, symbol & 15
                    if size == 0:
                        if run == 15:
                            k += 16
                            continue
                        break
                    k += run
                    coefficients[ZIGZAG[k]] = extend(bits.bits(size), size)
                    k += 1
                samples = idct_block(coefficients, quant[component["q"]])
                plane, stride = planes[c], blocks_x * 8
                for y in range(8):
                    at = (by * 8 + y) * stride + bx * 8
                    plane[at:at + 8] = bytes(samples[y * 8:y * 8 + 8])
    # YCbCr to RGB with libjpeg's tables, scaled by 2^16.
    half = 1 << 15
    red_cr = [(91881 * (i - 128) + half) >> 16 for i in range(256)]
    blue_cb = [(116130 * (i - 128) + half) >> 16 for i in range(256)]
    green_cr = [-46802 * (i - 128) for i in range(256)]
    green_cb = [-22554 * (i - 128) + half for i in range(256)]
    out = bytearray()
    stride = blocks_x * 8
    for y in range(height):
        for x in range(width):
            at = y * stride + x
            luma, cb, cr = planes[0][at], planes[1][at], planes[2][at]
            r = clamp(luma + red_cr[cr])
            g = clamp(luma + ((green_cb[cb] + green_cr[cr]) >> 16))
            b = clamp(luma + blue_cb[cb])
            out += bytes((b, g, r, 255))
    picture = Picture(width, height)
    picture.frames.append(out)
    picture.delays.append(0)
    return picture


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    if data[:4] == b"\x89PNG":
        picture = decode_png(data)
    elif data[:3] == b"GIF":
        picture = decode_gif(data)
    else:
        picture = decode_jpeg(data)
    with open(sys.argv[2], "wb") as f:
        f.write(b"LDP1" + struct.pack("<III", picture.width, picture.height, len(picture.frames)))
        f.write(struct.pack(f"<{len(picture.delays)}I", *picture.delays))
        for frame in picture.frames:
            f.write(frame)


if __name__ == "__main__":
    main()
