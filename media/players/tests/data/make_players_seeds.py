#!/usr/bin/env python3
"""Writes the seed inputs of media_players_fuzzer into players_seeds/.

Each input is a list of steps: a byte whose low four bits choose the step
and whose high bits the player slot, then the step's own bytes (see
media/players/fuzz/players_fuzzer.cpp)."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def open_(slot, kind, rect, flags, ref=1, position=4, release_on=-1, listener=1, parent=1):
    l, t, r, b = rect
    return (bytes([0 | slot << 4, kind, parent]) + struct.pack('<hhhhI', l, t, r, b, flags) +
            bytes([ref, position & 0xFF, (release_on + 1) % 12, listener, 1]))


def play(slot, path, end=0):
    return bytes([1 | slot << 4, path]) + struct.pack('<h', end)


def op(slot, n):
    return bytes([n | slot << 4])


def advance(ms):
    return bytes([12]) + struct.pack('<H', ms)


def resize(slot, x, y, w, h):
    return bytes([8 | slot << 4, 1]) + struct.pack('<hhhh', x, y, w, h)


def event(slot, which, *values):
    out = bytes([10 | slot << 4, which, len(values)])
    for v in values:
        out += struct.pack('<i', v)
    return out


PATHS = {'': 0, 'ab': 1, 'a.mid': 2, 'A.MID': 3, 'a.avi': 4, 'sound.wav': 5, 'error.avi': 6,
         'slow.avi': 7, 'none.avi': 8, 'broken.avi': 9, 'url': 10}

SEEDS = {
    'mci_to_the_end_then_escape': open_(0, 0, (10, 10, 330, 250), 0x01) + play(0, PATHS['a.avi']) +
    advance(2500) + op(0, 9),
    'player_floating_pause_resume_stop_release_on_8':
        open_(1, 1, (0, 0, 320, 240), 0x04 | 0x80 | 0x20, release_on=8) + play(1, PATHS['a.avi']) +
        advance(400) + op(1, 2) + advance(300) + op(1, 3) + op(1, 4) + advance(100),
    'movie_error_released_at_5': open_(2, 2, (0, 0, 320, 240), 0x02, release_on=5) +
    play(2, PATHS['error.avi']) + advance(1000),
    'mci_flat_window_resized': open_(0, 0, (0, 0, 200, 0), 0x04 | 0x200 | 0x10) +
    play(0, PATHS['a.avi']) + resize(0, 0, 0, 300, 0) + resize(0, 0, 0, -5, 32000) +
    resize(0, 0, 0, 1, 1),
    'events_with_any_values': open_(0, 1, (0, 0, 100, 100), 0x01) + open_(1, 2, (0, 0, 100, 100), 0x01) +
    event(0, 0, 8) + event(0, 0, 1) + event(0, 0, -7) + event(1, 2, 0x73746174, 0x6D656E64, 0, 0, 0) +
    event(0, 1, 3, 0) + event(0, 3, 2),
    'absent_controls': open_(0, 3, (0, 0, 100, 100), 0x02) + play(0, PATHS['a.avi']) + op(0, 4) +
    open_(1, 4, (0, 0, 100, 100), 0x08) + play(1, PATHS['url']) + op(1, 11),
    'mci_not_ready_then_stopped': open_(0, 0, (0, 0, 320, 240), 0x02, release_on=7) +
    play(0, PATHS['slow.avi']) + advance(100) + op(0, 4) + advance(500),
    'released_while_playing': open_(0, 1, (0, 0, 320, 240), 0x01) + play(0, PATHS['a.avi']) +
    advance(200) + op(0, 11) + advance(3000),
    'full_screen_moved_anywhere': open_(0, 2, (5, 5, 50, 50), 0x08 | 0x200) + play(0, PATHS['a.avi']) +
    bytes([7]) + struct.pack('<hhhh', -32768, 32767, -1, 32767) + advance(2100),
    'mci_floating_shrunk_to_nothing': open_(0, 0, (0, 0, 200, 100), 0x04) + play(0, PATHS['a.avi']) +
    resize(0, 100, 18689, 0, 0) + bytes([15]) + advance(300),
    'refused_paths_and_midi': open_(0, 0, (0, 0, 160, 120), 0x01 | 0x10) + play(0, PATHS['ab']) +
    play(0, PATHS['a.mid']) + play(0, PATHS['A.MID'], 500) + play(0, PATHS['none.avi']) +
    play(0, PATHS['broken.avi']) + advance(800) + op(0, 5),
}

os.makedirs(os.path.join(HERE, 'players_seeds'), exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(HERE, 'players_seeds', name), 'wb') as f:
        f.write(data)
