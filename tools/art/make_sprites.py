#!/usr/bin/env python3
"""Writes the interface sprites (assets/Sprites/*.svg and the .sheet descriptions).

The SVGs are the assets; this script only keeps the shared pieces (the roll, the palette, the
outline width) consistent between them. Edit here and re-run, or edit an SVG by hand.
Everything stays inside what nanosvg (SDL_image) draws: paths, basic shapes, gradients, strokes,
transforms on groups. No text, filters, <use>, clip paths or CSS classes.

    python3 tools/art/make_sprites.py            # writes into assets/Sprites
"""
import math
import os
import random
import sys

OUT = "#2B2340"          # the dark outline every sprite shares
W = 6                    # outline width on a 128 px icon
WHITE = "#FFFFFF"
PAPER = "#F3F6FB"
PAPER_SHADE = "#D3DCEB"
CORE = "#D9A066"
CORE_HOLE = "#6B4A32"
GOLD_LIGHT = "#FFE873"
GOLD = "#FFC61A"
GOLD_SHADE = "#E39400"
SKIN = "#FFC98B"
SKIN_SHADE = "#EE9F5C"
RED = "#FF4F5A"
RED_SHADE = "#C8303F"
BLUE = "#3FA9F5"
BLUE_SHADE = "#1F7CC4"
YELLOW = "#FFD23F"
GREEN = "#46D160"
GREEN_SHADE = "#23A343"
GREY = "#C7CDDA"
GREY_DARK = "#8C93A8"

STROKE = f'stroke="{OUT}" stroke-linejoin="round" stroke-linecap="round"'


def svg(w, h, body, comment):
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<!-- {comment} -->\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'{body}</svg>\n')


def roll(gold=False, sw=W, sparkle=True, sheet=True):
    """An upright roll with a sheet hanging down its front, drawn in a 128 x 128 box."""
    body, top, shade, flap = (GOLD, GOLD_LIGHT, GOLD_SHADE, GOLD_LIGHT) if gold else (WHITE, PAPER, PAPER_SHADE, PAPER)
    s = f'stroke-width="{sw:.2f}" {STROKE}'
    parts = [
        # body: the side of the cylinder, its lower edge the front half of the bottom ellipse
        f'  <path d="M30,26 L30,92 A34,12 0 0 0 98,92 L98,26 Z" fill="{body}" {s}/>',
        # shading on the right side of the cylinder
        f'  <path d="M84,35.7 L84,101.7 A34,12 0 0 0 95,96.5 L95,30.5 A34,12 0 0 1 84,35.7 Z" fill="{shade}"/>',
        # re-stroke the body edge so the shading sits inside the outline
        f'  <path d="M30,26 L30,92 A34,12 0 0 0 98,92 L98,26" fill="none" {s}/>',
        # top face and the cardboard core
        f'  <ellipse cx="64" cy="26" rx="34" ry="12" fill="{top}" {s}/>',
        f'  <ellipse cx="64" cy="26" rx="14" ry="5.5" fill="{CORE}" stroke-width="{sw * 0.7:.2f}" {STROKE}/>',
        f'  <ellipse cx="64" cy="27" rx="8" ry="3" fill="{CORE_HOLE}"/>',
    ]
    dash = (f'stroke="{shade}" stroke-width="{sw * 0.6:.2f}" stroke-linecap="round" '
            f'stroke-dasharray="{sw * 0.9:.1f} {sw * 0.9:.1f}"')
    if sheet:
        # the loose sheet peeling off the front and hanging below the roll, perforated
        parts.append(f'  <path d="M40,56 Q56,62 76,60 L78,118 Q60,121 42,116 Z" fill="{flap}" {s}/>')
        parts.append(f'  <path d="M45,96 L73,97" fill="none" {dash}/>')
    else:
        # a perforation line round the body instead
        parts.append(f'  <path d="M36,64 A34,12 0 0 0 80,74" fill="none" {dash}/>')
    if gold and sparkle:
        parts.append(sparkle_star(108, 22, 14, sw))
        parts.append(sparkle_star(18, 70, 9, sw * 0.8))
    return "\n".join(parts) + "\n"


def sparkle_star(cx, cy, r, sw):
    """A four-pointed glint."""
    k = r * 0.28
    d = (f"M{cx},{cy - r} Q{cx + k},{cy - k} {cx + r},{cy} Q{cx + k},{cy + k} {cx},{cy + r} "
         f"Q{cx - k},{cy + k} {cx - r},{cy} Q{cx - k},{cy - k} {cx},{cy - r} Z")
    return f'  <path d="{d}" fill="{WHITE}" stroke-width="{sw * 0.7:.2f}" {STROKE}/>'


def group(transform, inner):
    inner = "".join("  " + line + "\n" for line in inner.splitlines())
    return f'  <g transform="{transform}">\n{inner}  </g>\n'


def star_points(cx, cy, r_out, r_in, n, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return " ".join(pts)


# ---------------------------------------------------------------- action icons (128 x 128)

def icon_collect():
    b = '  <!-- palm reaching in from the right, behind the roll -->\n'
    b += f'  <rect x="72" y="36" width="42" height="68" rx="18" fill="{SKIN}" stroke-width="{W}" {STROKE}/>\n'
    b += group("translate(-10,4) scale(0.86)", roll(sw=W / 0.86))
    b += '  <!-- thumb and fingers wrapped round the front of the roll -->\n'
    b += (f'  <rect x="50" y="34" width="60" height="17" rx="8.5" transform="rotate(-10 80 42)" '
          f'fill="{SKIN}" stroke-width="{W}" {STROKE}/>\n')
    for x, y in ((38, 54), (36, 70), (40, 86)):
        b += f'  <rect x="{x}" y="{y}" width="{108 - x}" height="16" rx="8" fill="{SKIN}" stroke-width="{W}" {STROKE}/>\n'
        b += f'  <path d="M{x + 8},{y + 11} L{x + 20},{y + 11}" stroke="{SKIN_SHADE}" stroke-width="3" stroke-linecap="round"/>\n'
    b += '  <!-- sleeve cuff at the wrist -->\n'
    b += f'  <rect x="104" y="44" width="22" height="58" rx="6" fill="{BLUE}" stroke-width="{W}" {STROKE}/>\n'
    b += f'  <path d="M114,52 L114,94" stroke="{BLUE_SHADE}" stroke-width="4" stroke-linecap="round"/>\n'
    return svg(128, 128, b, "Action button icon: collect (a hand grabbing a roll). 128x128.")


def icon_punch():
    b = '  <!-- impact burst -->\n'
    b += f'  <polygon points="{star_points(64, 60, 56, 42, 10)}" fill="{YELLOW}" stroke-width="{W * 0.8:.1f}" {STROKE}/>\n'
    b += '  <!-- sleeve cuff -->\n'
    b += f'  <rect x="42" y="96" width="46" height="30" rx="6" fill="{BLUE}" stroke-width="{W}" {STROKE}/>\n'
    b += f'  <path d="M48,104 L82,104" stroke="{BLUE_SHADE}" stroke-width="4" stroke-linecap="round"/>\n'
    b += '  <!-- back of the fist -->\n'
    b += f'  <rect x="26" y="34" width="76" height="70" rx="24" fill="{SKIN}" stroke-width="{W}" {STROKE}/>\n'
    b += f'  <path d="M36,92 Q64,104 94,90 L94,96 Q64,108 34,96 Z" fill="{SKIN_SHADE}"/>\n'
    b += '  <!-- four bent fingers, knuckles up -->\n'
    for i in range(4):
        x = 26 + 19 * i
        b += f'  <rect x="{x}" y="26" width="19" height="42" rx="9.5" fill="{SKIN}" stroke-width="{W}" {STROKE}/>\n'
        b += f'  <path d="M{x + 6},{34} L{x + 12},{34}" stroke="{WHITE}" stroke-width="3" stroke-linecap="round"/>\n'
    b += '  <!-- thumb folded across the fingers -->\n'
    b += f'  <path d="M22,76 Q22,62 36,62 L72,62 Q82,62 82,71 Q82,80 72,80 L40,84 Q24,86 22,76 Z" fill="{SKIN}" stroke-width="{W}" {STROKE}/>\n'
    b += f'  <path d="M64,66 Q74,66 74,71" fill="none" stroke="{SKIN_SHADE}" stroke-width="3" stroke-linecap="round"/>\n'
    return svg(128, 128, b, "Action button icon: punch (a fist with an impact burst). 128x128.")


def cart(color=RED, shade=RED_SHADE, sw=W):
    """A shopping cart facing right, in a 128 x 128 box (handle at the upper left)."""
    s = f'stroke-width="{sw}" {STROKE}'
    b = f'  <!-- chassis and handle -->\n'
    b += f'  <path d="M30,30 L40,82 L106,82" fill="none" {s}/>\n'
    b += f'  <path d="M40,82 L46,96 L104,96" fill="none" {s}/>\n'
    b += f'  <path d="M30,30 L18,30" fill="none" stroke="{OUT}" stroke-width="{sw * 2}" stroke-linecap="round"/>\n'
    b += f'  <!-- basket with its wire grid -->\n'
    b += f'  <path d="M32,38 L118,38 L106,78 L42,78 Z" fill="{color}" {s}/>\n'
    b += f'  <path d="M40,66 L111,66" stroke="{shade}" stroke-width="{sw * 0.5}" stroke-linecap="round"/>\n'
    b += f'  <path d="M36,52 L114,52" stroke="{shade}" stroke-width="{sw * 0.5}" stroke-linecap="round"/>\n'
    for xt, xb in ((54, 59), (75, 76), (96, 93)):
        b += f'  <path d="M{xt},42 L{xb},74" stroke="{shade}" stroke-width="{sw * 0.5}" stroke-linecap="round"/>\n'
    b += f'  <path d="M32,38 L118,38 L106,78 L42,78 Z" fill="none" {s}/>\n'
    b += f'  <!-- wheels -->\n'
    for cx in (52, 98):
        b += f'  <circle cx="{cx}" cy="106" r="9" fill="{OUT}"/>\n'
        b += f'  <circle cx="{cx}" cy="106" r="3.5" fill="{GREY}"/>\n'
    return b


def icon_ram():
    b = group("translate(6,0)", cart())
    b += '  <!-- speed lines -->\n'
    for x1, x2, y in ((4, 22, 50), (0, 28, 64), (8, 30, 78)):
        b += f'  <path d="M{x1},{y} L{x2},{y}" stroke="{OUT}" stroke-width="{W}" stroke-linecap="round"/>\n'
    return svg(128, 128, b, "Action button icon: ram (a shopping cart with speed lines). 128x128.")


def icon_throw():
    b = '  <!-- motion lines behind the flying roll -->\n'
    for x1, y1, x2, y2 in ((6, 90, 30, 66), (4, 60, 20, 44)):
        b += f'  <path d="M{x1},{y1} L{x2},{y2}" stroke="{OUT}" stroke-width="{W}" stroke-linecap="round"/>\n'
    b += '  <!-- the loose sheet streaming out behind -->\n'
    ribbon = "M58,84 C44,92 52,104 38,110 C28,114 24,108 14,116"
    b += f'  <path d="{ribbon}" fill="none" stroke="{OUT}" stroke-width="{W + 12}" stroke-linecap="round" stroke-linejoin="round"/>\n'
    b += f'  <path d="{ribbon}" fill="none" stroke="{PAPER}" stroke-width="12" stroke-linecap="round" stroke-linejoin="round"/>\n'
    b += group("translate(70,56) rotate(40) scale(0.72) translate(-64,-62)", roll(sw=W / 0.72))
    return svg(128, 128, b, "Action button icon: throw (a roll flying with motion lines). 128x128.")


# ---------------------------------------------------------------- buttons and stick

def button(pressed):
    lip_y, face_y = 104, (100 if pressed else 92)
    face = "#E2E6EE" if pressed else WHITE
    crescent = (f'  <!-- inner shadow at the top: pushed in -->\n'
                f'  <circle cx="96" cy="{face_y}" r="80" fill="{GREY}"/>\n'
                f'  <circle cx="96" cy="{face_y + 8}" r="74" fill="{face}"/>\n') if pressed else (
                f'  <!-- shade at the bottom: raised -->\n'
                f'  <circle cx="96" cy="{face_y}" r="80" fill="{GREY}"/>\n'
                f'  <circle cx="96" cy="{face_y - 7}" r="73" fill="{face}"/>\n')
    b = (f'  <!-- the side of the button, seen below its face -->\n'
         f'  <circle cx="96" cy="{lip_y}" r="84" fill="{GREY_DARK}" stroke-width="8" {STROKE}/>\n'
         + crescent +
         f'  <circle cx="96" cy="{face_y}" r="80" fill="none" stroke-width="6" {STROKE}/>\n')
    what = ("pressed: face pushed down onto its side, darker" if pressed else "released: raised face")
    return svg(192, 192, b, f"Round action button background, {what}. 192x192, face centre "
               f"(96,{face_y}) radius 80. Neutral greys: the game tints it per action; the icon sits on the face.")


def stick_base():
    b = f'  <circle cx="128" cy="128" r="122" fill="{OUT}" fill-opacity="0.35" stroke="{WHITE}" stroke-opacity="0.9" stroke-width="8"/>\n'
    b += f'  <circle cx="128" cy="128" r="126" fill="none" stroke="{OUT}" stroke-opacity="0.8" stroke-width="3"/>\n'
    b += f'  <circle cx="128" cy="128" r="70" fill="none" stroke="{WHITE}" stroke-opacity="0.35" stroke-width="6"/>\n'
    b += '  <!-- direction arrows -->\n'
    for ang in (0, 90, 180, 270):
        b += (f'  <polygon points="128,18 146,40 110,40" transform="rotate({ang} 128 128)" fill="{WHITE}" '
              f'fill-opacity="0.85" stroke-width="4" {STROKE} stroke-opacity="0.8"/>\n')
    return svg(256, 256, b, "On-screen stick base: translucent ring with direction arrows. 256x256, "
               "centre (128,128); the knob's travel radius is about 80.")


def stick_knob():
    b = f'  <circle cx="64" cy="68" r="56" fill="{GREY_DARK}" stroke-width="7" {STROKE}/>\n'
    b += f'  <circle cx="64" cy="62" r="54" fill="{GREY}"/>\n'
    b += f'  <circle cx="64" cy="57" r="49" fill="{WHITE}"/>\n'
    b += f'  <circle cx="64" cy="62" r="54" fill="none" stroke-width="6" {STROKE}/>\n'
    b += f'  <circle cx="64" cy="58" r="24" fill="none" stroke="{GREY}" stroke-width="6"/>\n'
    return svg(128, 128, b, "On-screen stick knob. 128x128, neutral greys for tinting.")


# ---------------------------------------------------------------- rolls and emoji

def icon_roll(gold):
    what = "golden roll" if gold else "roll"
    return svg(128, 128, roll(gold), f"Icon: a {what} of toilet paper. 128x128.")


def gold_stack():
    sc = 0.62
    inner = ""
    # the top roll first: it rests on, and so behind, the top faces of the two below
    for tx, ty in ((24, 10), (3, 50), (45, 50)):
        inner += group(f"translate({tx},{ty}) scale({sc})", roll(gold=True, sw=W / sc * 0.9, sparkle=False, sheet=False))
    inner += sparkle_star(108, 18, 12, W)
    return inner


def face(kind):
    b = f'  <circle cx="64" cy="64" r="56" fill="{YELLOW}" stroke-width="{W}" {STROKE}/>\n'
    b += f'  <path d="M18,78 A50,50 0 0 0 110,78 A56,56 0 0 1 18,78 Z" fill="#F2A91C"/>\n'
    b += f'  <circle cx="64" cy="64" r="56" fill="none" stroke-width="{W}" {STROKE}/>\n'
    if kind == 0:
        b += '  <!-- closed laughing eyes -->\n'
        b += f'  <path d="M32,52 Q42,38 52,52" fill="none" stroke-width="{W}" {STROKE}/>\n'
        b += f'  <path d="M76,52 Q86,38 96,52" fill="none" stroke-width="{W}" {STROKE}/>\n'
    else:
        b += '  <!-- star eyes -->\n'
        b += f'  <polygon points="{star_points(42, 50, 15, 7, 5)}" fill="{RED}" stroke-width="4" {STROKE}/>\n'
        b += f'  <polygon points="{star_points(86, 50, 15, 7, 5)}" fill="{RED}" stroke-width="4" {STROKE}/>\n'
    b += '  <!-- big open smile with a tongue -->\n'
    b += f'  <path d="M30,70 Q64,74 98,70 Q94,106 64,106 Q34,106 30,70 Z" fill="#7A2E3A" stroke-width="{W}" {STROKE}/>\n'
    b += f'  <path d="M46,96 Q64,84 82,96 Q74,104 64,104 Q54,104 46,96 Z" fill="#FF7A8A"/>\n'
    b += f'  <path d="M34,72 Q64,76 94,72 L92,80 Q64,84 36,80 Z" fill="{WHITE}"/>\n'
    b += f'  <path d="M30,70 Q64,74 98,70 Q94,106 64,106 Q34,106 30,70 Z" fill="none" stroke-width="{W}" {STROKE}/>\n'
    if kind == 0:
        b += f'  <ellipse cx="26" cy="68" rx="8" ry="5" fill="#FF8A8A" fill-opacity="0.7"/>\n'
        b += f'  <ellipse cx="102" cy="68" rx="8" ry="5" fill="#FF8A8A" fill-opacity="0.7"/>\n'
    return b


def sheet(cells, comment):
    body = ""
    for i, (label, inner) in enumerate(cells):
        body += f'  <!-- cell {i}: {label} -->\n' + group(f"translate({128 * i},0)", inner)
    return svg(128 * len(cells), 128, body, comment)


def sheet_text(name, labels, cell="emoji_sheet", use="the inline sprite names of rich text"):
    lines = [f"# Sprite sheet {name}.svg at its natural size {128 * len(labels)}x128: one sprite a line,",
             f"# name x y w h in pixels; names are {use}."]
    for i, label in enumerate(labels):
        lines.append(f"# {label}")
        lines.append(f"{cell}_{i} {128 * i} 0 128 128")
    return "\n".join(lines) + "\n"


# ---------------------------------------------------------------- small interface pieces

def spinner_dots():
    b = ""
    for i in range(8):
        a = math.radians(-90 - i * 45)
        r = 14 - i * 1.1
        b += (f'  <circle cx="{64 + 44 * math.cos(a):.1f}" cy="{64 + 44 * math.sin(a):.1f}" r="{r:.1f}" '
              f'fill="{WHITE}" stroke-width="4" {STROKE} opacity="{1 - i * 0.1:.1f}"/>\n')
    return b


def spinner():
    b = spinner_dots()
    return svg(128, 128, b, "Loading spinner: eight dots, the largest at the top and the tail trailing "
               "anticlockwise behind it; the game rotates it "
               "clockwise about (64,64). 128x128.")


def lock():
    b = f'  <path d="M38,62 L38,42 A26,26 0 0 1 90,42 L90,62" fill="none" stroke="{OUT}" stroke-width="22" stroke-linecap="round"/>\n'
    b += f'  <path d="M38,62 L38,42 A26,26 0 0 1 90,42 L90,62" fill="none" stroke="{GREY}" stroke-width="10" stroke-linecap="round"/>\n'
    b += f'  <rect x="20" y="56" width="88" height="64" rx="16" fill="{GOLD}" stroke-width="{W}" {STROKE}/>\n'
    b += f'  <path d="M24,104 L104,104 L104,106 Q104,116 94,116 L34,116 Q24,116 24,106 Z" fill="{GOLD_SHADE}"/>\n'
    b += f'  <rect x="20" y="56" width="88" height="64" rx="16" fill="none" stroke-width="{W}" {STROKE}/>\n'
    b += f'  <path d="M58,88 A8,8 0 1 1 70,88 L72,104 L56,104 Z" fill="{OUT}"/>\n'
    b += f'  <path d="M30,66 L46,66" stroke="{GOLD_LIGHT}" stroke-width="5" stroke-linecap="round"/>\n'
    return svg(128, 128, b, "Padlock (locked item or level). 128x128.")


def check():
    d = "M22,66 L52,96 L106,32"
    b = f'  <path d="{d}" fill="none" stroke="{OUT}" stroke-width="34" stroke-linecap="round" stroke-linejoin="round"/>\n'
    b += f'  <path d="{d}" fill="none" stroke="{GREEN}" stroke-width="20" stroke-linecap="round" stroke-linejoin="round"/>\n'
    b += f'  <path d="M26,64 L50,88" fill="none" stroke="#8BF29C" stroke-width="5" stroke-linecap="round"/>\n'
    return svg(128, 128, b, "Check mark. 128x128.")


def star(full):
    pts = star_points(64, 68, 58, 26, 5)
    if full:
        b = f'  <polygon points="{pts}" fill="{GOLD}" stroke-width="{W + 1}" {STROKE}/>\n'
        b += f'  <polygon points="{star_points(64, 64, 44, 20, 5)}" fill="{GOLD_LIGHT}"/>\n'
        b += f'  <polygon points="{pts}" fill="none" stroke-width="{W + 1}" {STROKE}/>\n'
        b += f'  <path d="M48,50 L56,46" stroke="{WHITE}" stroke-width="5" stroke-linecap="round"/>\n'
    else:
        b = f'  <polygon points="{pts}" fill="{GREY}" stroke-width="{W + 1}" {STROKE}/>\n'
        b += f'  <polygon points="{star_points(64, 72, 40, 18, 5)}" fill="{GREY_DARK}" fill-opacity="0.45"/>\n'
    return svg(128, 128, b, f"Rating star, {'full' if full else 'empty'}. 128x128.")


def cart_full_sign():
    s = f'stroke-width="8" {STROKE}'
    b = '  <!-- ribbon tails folding behind the board -->\n'
    b += f'  <polygon points="62,58 8,58 32,106 8,154 62,154" fill="{RED_SHADE}" {s}/>\n'
    b += f'  <polygon points="450,58 504,58 480,106 504,154 450,154" fill="{RED_SHADE}" {s}/>\n'
    b += f'  <polygon points="62,154 62,172 44,154" fill="#7E1C2A" {s}/>\n'
    b += f'  <polygon points="450,154 450,172 468,154" fill="#7E1C2A" {s}/>\n'
    b += '  <!-- board with a hard drop shadow: upper line on red, lower line on the yellow strip -->\n'
    b += f'  <rect x="44" y="22" width="424" height="158" rx="26" fill="{OUT}"/>\n'
    b += f'  <rect x="44" y="10" width="424" height="158" rx="26" fill="{RED}" {s}/>\n'
    b += f'  <path d="M48,112 L464,112 L464,142 Q464,164 442,164 L70,164 Q48,164 48,142 Z" fill="{YELLOW}"/>\n'
    b += f'  <path d="M48,112 L464,112" stroke="{OUT}" stroke-width="6"/>\n'
    b += f'  <rect x="58" y="22" width="396" height="80" rx="16" fill="none" stroke="{WHITE}" stroke-width="4" stroke-opacity="0.8"/>\n'
    b += f'  <rect x="44" y="10" width="424" height="158" rx="26" fill="none" {s}/>\n'
    return svg(512, 192, b, "Cart-full sign without text, 512x192. Upper line (\"CART FULL!\") centred "
               "at (256,62) on red, about 390x70 free; lower line (\"GO TO CHECKOUT\") centred at (256,138) on "
               "yellow, about 390x44 free. The roll icons go either side of the upper line.")


def tally_pillar():
    b = f'  <rect x="4" y="4" width="88" height="376" rx="44" fill="{WHITE}" stroke-width="8" {STROKE}/>\n'
    b += '  <!-- the groove the rising fill runs in -->\n'
    b += f'  <rect x="20" y="20" width="56" height="344" rx="28" fill="{GREY}"/>\n'
    b += f'  <rect x="20" y="20" width="56" height="14" rx="7" fill="{GREY_DARK}" fill-opacity="0.5"/>\n'
    b += f'  <path d="M14,60 L14,320" stroke="{WHITE}" stroke-width="4" stroke-linecap="round"/>\n'
    return svg(96, 384, b, "Level-end tally pillar, 96x384: white and light grey so the game can tint it; "
               "the fill runs in the groove x 20..76, y 20..364.")


def nine_slice(w, h, border, what):
    r, lip = 24, 10
    b = f'  <!-- lower lip: inside the bottom {border} px border, constant along the edge -->\n'
    b += f'  <rect x="4" y="4" width="{w - 8}" height="{h - 8}" rx="{r}" fill="{GREY}"/>\n'
    b += f'  <rect x="4" y="4" width="{w - 8}" height="{h - 8 - lip}" rx="{r}" fill="{WHITE}"/>\n'
    b += f'  <rect x="4" y="4" width="{w - 8}" height="{h - 8}" rx="{r}" fill="none" stroke-width="8" {STROKE}/>\n'
    return svg(w, h, b, f"{what}, {w}x{h}. 9-slice border {border} px on every side; the centre is flat "
               f"white. White and light grey so the game can tint it.")


def focus_ring():
    # The band sits 3..17 px in from the edge; the widget's edge 18 px in, so the ring hugs it.
    band = 'x="10" y="10" width="108" height="108" rx="30" fill="none" stroke-linejoin="round"'
    b = '  <!-- dark outline on both sides of the band -->\n'
    b += f'  <rect {band} stroke-width="15" stroke="{OUT}"/>\n'
    b += '  <!-- the bright band -->\n'
    b += f'  <rect {band} stroke-width="8" stroke="{YELLOW}"/>\n'
    b += "  <!-- a glint along the band's top left -->\n"
    b += '  <path d="M 8 46 L 8 40 Q 8 8 40 8 L 56 8" fill="none" stroke-width="3" stroke="#FFF7D1" stroke-linecap="round"/>\n'
    return svg(128, 128, b, "Focus ring around the widget the keys or the gamepad are on, 128x128. 9-slice "
               "border 40 px on every side, empty middle. The widget's edge sits 18 px in from the picture's "
               "edge. Sunny yellow between two dark lines, so it reads on every button colour.")


# ---------------------------------------------------------------- floor tiles (256 x 256, seamless)

G = "#6E6E6E"   # grout
T2 = "#D2D2D2"  # second tile shade on the checker floor
G_SOFT = "#C4C4C4"  # faint grout of the quiet floors, so characters and packs stand out


def floor(body, what):
    return svg(256, 256, f'  <rect x="0" y="0" width="256" height="256" fill="{WHITE}"/>\n' + body,
               f"Store floor, {what}. 256x256, tiles seamlessly. Grey-scale for tinting: white = tile, "
               f"{G} = grout" + (f", {T2} = the darker tiles" if "checker" in what else "") + ".")


def grid_lines(step, width, grout=G):
    b = ""
    for k in range(0, 257, step):
        b += f'  <rect x="{k - width / 2:g}" y="-4" width="{width:g}" height="264" fill="{grout}"/>\n'
        b += f'  <rect x="-4" y="{k - width / 2:g}" width="264" height="{width:g}" fill="{grout}"/>\n'
    return b


def floor_checker():
    b = ""
    for y in range(4):
        for x in range(4):
            if (x + y) % 2:
                b += f'  <rect x="{64 * x}" y="{64 * y}" width="64" height="64" fill="{T2}"/>\n'
    return floor(b + grid_lines(64, 4), "checker tiles (4x4 tiles of 64 px)")


def floor_squares():
    return floor(grid_lines(64, 3, G_SOFT), f"square tiles (4x4 tiles of 64 px, faint {G_SOFT} grout)")


def floor_diagonal():
    b = ""
    # lines x + y = c and x - y = c every 64 px repeat every 256 px in both directions
    for c in range(-256, 513, 64):
        b += f'  <path d="M{c + 8},-8 L{c - 264},264" stroke="{G}" stroke-width="4"/>\n'
        b += f'  <path d="M{c - 8},-8 L{c + 264},264" stroke="{G}" stroke-width="4"/>\n'
    return floor(b, "diagonal tiles (diamonds, lines 45 degrees apart every 64 px)")


def floor_terrazzo():
    rnd = random.Random(7)
    # Few, pale chips: the floor reads as terrazzo without being the busiest thing on screen.
    shades = ["#DCDCDC", "#E6E6E6", "#D2D2D2", "#EEEEEE"]
    b = ""
    for _ in range(60):
        cx, cy = rnd.uniform(0, 256), rnd.uniform(0, 256)
        r = rnd.uniform(3, 9)
        n = rnd.randint(4, 6)
        a0 = rnd.uniform(0, math.pi)
        pts = []
        for i in range(n):
            a = a0 + i * 2 * math.pi / n + rnd.uniform(-0.4, 0.4)
            rr = r * rnd.uniform(0.6, 1.1)
            pts.append((rr * math.cos(a), rr * math.sin(a)))
        fill = rnd.choice(shades)
        # a chip near an edge is drawn again one tile over so the floor wraps without seams
        for dx in (-256, 0, 256):
            for dy in (-256, 0, 256):
                x, y = cx + dx, cy + dy
                if -12 < x < 268 and -12 < y < 268:
                    p = " ".join(f"{x + px:.1f},{y + py:.1f}" for px, py in pts)
                    b += f'  <polygon points="{p}" fill="{fill}"/>\n'
    return floor(b, "quiet terrazzo (few pale grey chips on white, no grout lines)")


DIFFICULTY = """# Colour of each store difficulty in the store splash header, name #RRGGBB.
# Names are the difficulty values; the header shows them as "Easy" ... "Extremely Hard".
easy #5BD75B
normal #3FA9F5
hard #FFB020
very_hard #FF4F5A
extremely_hard #C154FF
"""


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "Sprites")
    os.makedirs(out, exist_ok=True)
    files = {
        "icon_collect.svg": icon_collect(),
        "icon_punch.svg": icon_punch(),
        "icon_ram.svg": icon_ram(),
        "icon_throw.svg": icon_throw(),
        "button_released.svg": button(False),
        "button_pressed.svg": button(True),
        "stick_base.svg": stick_base(),
        "stick_knob.svg": stick_knob(),
        "icon_roll.svg": icon_roll(False),
        "icon_roll_gold.svg": icon_roll(True),
        "emoji_sheet.svg": sheet([("a roll", roll()), ("a golden roll", roll(True)),
                                  ("golden rolls header: a stack of golden rolls", gold_stack())],
                                 "Inline emoji sheet \"emoji_sheet\": 3 cells of 128x128; see emoji_sheet.sheet."),
        "emoji_sheet.sheet": sheet_text("emoji_sheet", ["a roll", "a golden roll", "a stack of golden rolls"]),
        "emoji_sheet_2.svg": sheet([("laughing face", face(0)), ("star-struck face", face(1))],
                                   "Inline emoji sheet \"emoji_sheet_2\": 2 cells of 128x128; see emoji_sheet_2.sheet."),
        "emoji_sheet_2.sheet": sheet_text("emoji_sheet_2", ["laughing face", "star-struck face"]),
        "spinner.svg": spinner(),
        # The interface draws no turned sprites: the spinner turns by stepping through these.
        "spinner_turns.svg": sheet([(f"turned {45 * i} degrees", group(f"rotate({45 * i} 64 64)", spinner_dots()))
                                    for i in range(8)],
                                   "The loading spinner turned clockwise in eighths: 8 cells of 128x128; "
                                   "see spinner_turns.sheet."),
        "spinner_turns.sheet": sheet_text("spinner_turns", [f"turned {45 * i} degrees" for i in range(8)],
                                          "turn", "the frames the spinner steps through"),
        "lock.svg": lock(),
        "check.svg": check(),
        "star_empty.svg": star(False),
        "star_full.svg": star(True),
        "cart_full_sign.svg": cart_full_sign(),
        "tally_pillar.svg": tally_pillar(),
        "panel.svg": nine_slice(128, 128, 32, "Rounded panel"),
        "button_wide.svg": nine_slice(256, 96, 32, "Wide button"),
        "focus_ring.svg": focus_ring(),
        "floor_checker.svg": floor_checker(),
        "floor_squares.svg": floor_squares(),
        "floor_diagonal.svg": floor_diagonal(),
        "floor_terrazzo.svg": floor_terrazzo(),
        "difficulty_colors.txt": DIFFICULTY,
    }
    for name, text in files.items():
        with open(os.path.join(out, name), "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main()
