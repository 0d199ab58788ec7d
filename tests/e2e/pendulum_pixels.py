"""The two pendulum bobs of a Motion-view snapshot against the angles they
should show (shared by the Motion e2e scripts; reads PNGs with png_lit)."""
import math

from png_lit import Image


def _clusters(img, colour, y0, y1):
    """Centres of the groups of pixels of one colour, split at gaps in x."""
    pts = sorted((x, y) for y in range(y0, y1) for x in range(0, 400) if img.getpixel((x, y)) == colour)
    groups = []
    for p in pts:
        if groups and p[0] - groups[-1][-1][0] <= 30:
            groups[-1].append(p)
        else:
            groups.append([p])
    return [(sum(p[0] for p in g) / len(g), sum(p[1] for p in g) / len(g)) for g in groups]


def bobs_off(path, t, phis):
    """How many bobs lie more than a pixel from L*sin(phi), L*cos(phi) of their pivot."""
    img = Image(path)
    bobs = _clusters(img, (255, 255, 85), 80, 459)
    pivots = _clusters(img, (0, 0, 0), 66, 75)  # the black rims of the two pivot dots
    if len(bobs) != 2 or len(pivots) != 2:
        print(path, "bobs", bobs, "pivots", pivots)
        return 1
    bad = 0
    for i in range(2):
        (px, py), (bx, by), phi = pivots[i], bobs[i], phis[i]
        r = math.hypot(bx - px, by - py)
        ex, ey = r * math.sin(phi), r * math.cos(phi)
        print(path, "t", t, "bob", i + 1, "phi %.4f" % phi, "dx %.2f want %.2f" % (bx - px, ex),
              "dy %.2f want %.2f" % (by - py, ey))
        if abs(bx - px - ex) > 1 or abs(by - py - ey) > 1:
            bad += 1
    return bad
