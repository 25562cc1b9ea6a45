#!/usr/bin/python3
# Draws the preview's sheet navigation images: 12 x 12 arrows on green
# (0, 255, 0), the colour the buttons take as transparent; black for the
# normal image, gray for the disabled one.
from PIL import Image, ImageDraw

GREEN = (0, 255, 0)


def arrow(name, colour, pointing_left, bar):
    image = Image.new("RGB", (12, 12), GREEN)
    draw = ImageDraw.Draw(image)
    if pointing_left:
        draw.polygon([(8, 2), (8, 9), (4, 5)], fill=colour)
        if bar:
            draw.rectangle([2, 2, 2, 9], fill=colour)
    else:
        draw.polygon([(3, 2), (3, 9), (7, 5)], fill=colour)
        if bar:
            draw.rectangle([9, 2, 9, 9], fill=colour)
    image.save(name)


for normal, disabled, left, bar in [(18111, 18112, True, True), (18108, 18103, True, False),
                                    (18109, 18104, False, False), (18110, 18105, False, True)]:
    arrow("nav_%d.png" % normal, (0, 0, 0), left, bar)
    arrow("nav_%d.png" % disabled, (128, 128, 128), left, bar)
