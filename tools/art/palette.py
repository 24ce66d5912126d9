"""The one palette of Idle Front's art (content/art/README.md), shared by the drawing scripts:
a colour, or its shades from dark to light."""

NAVY = "#1d2640"
OLIVE = ("#55682c", "#7b8f3a", "#a3b554")
KHAKI = ("#b8a26a", "#d8c58a", "#efe2b0")
GRASS = ("#5fa83a", "#8ccf4d", "#b2e06e")
SAND = ("#c99a5b", "#e3bd7e", "#f0d6a4")
GOLD = ("#e09a1f", "#ffc83a", "#ffe48a")
SKY = ("#2f8fd6", "#5cc2f2", "#b5e6fb")
RED = ("#b23a2e", "#e0523f", "#f08a6c")
WOOD = ("#9c6334", "#c98a4b", "#e0ab70")
STEEL = ("#646d82", "#9aa3b5", "#d3d8e3")
ICE = ("#a9d3ec", "#d4ebf8")
SNOW = "#eef6fb"
WHITE = "#ffffff"
SPACE = ("#1b2150", "#2c3674", "#46529a")
MOON = ("#9f9ab8", "#c4c0d8", "#dfdcec")
SKIN = ("#e2a77f", "#f7c9a0")
SKIN_TAN = ("#b97a50", "#d39a6a")
SKIN_DARK = ("#7e4d2e", "#9a6340")
PURPLE = ("#5b2d8e", "#8447c4", "#b98ae6")
ORANGE = ("#d9661f", "#f28a2e", "#ffb366")
HAIR_BLACK = "#2b2b3a"
HAIR_BROWN = "#6b4226"
HAIR_BLOND = "#f2c84b"
HAIR_RED = "#c8452c"
HAIR_GREY = "#c9ccd6"
BRONZE = ("#8a4f22", "#c47a3c", "#e8ab74")
VIOLET = ("#5b3f8c", "#8a6cc4", "#c3b1e6")
