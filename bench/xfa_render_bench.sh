#!/bin/sh
# Page 1 of a generated dynamic form with 500 draws (bordered and filled
# boxes, rectangles, arcs, lines and texts) drawn by "xfaprobe render" at
# scales 1 and 2, against laying the same form out ("xfaprobe layout") in
# the same run: the medians of RUNS runs and the ratios render/layout.
#
#   bench/xfa_render_bench.sh [BUILD_DIR] [RUNS]     (defaults: build, 5)
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-"$here/../build"}
runs=${2:-5}
probe="$build/bin/xfaprobe"
[ -x "$probe" ] || { echo "no $probe: build the xfaprobe target first" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
. "$here/private_home.sh" && private_home "$scratch" || exit 2

/usr/bin/python3 - "$scratch/form.xdp" << 'PY'
import sys
draws = []
for i in range(500):
    x, y = 20 + (i % 20) * 28, 20 + (i // 20) * 28
    kind = i % 5
    box = f'name="d{i}" x="{x}pt" y="{y}pt" w="24pt" h="24pt"'
    if kind == 0:
        draws.append(f'<draw {box}><border><edge thickness="1pt"/><fill><color value="200,220,255"/></fill></border></draw>')
    elif kind == 1:
        draws.append(f'<draw {box}><value><rectangle><edge thickness="2pt"/><corner join="round" radius="4pt"/><fill><linear><color value="0,128,0"/></linear></fill></rectangle></value></draw>')
    elif kind == 2:
        draws.append(f'<draw {box}><value><arc circular="1"><edge thickness="1pt"/></arc></value></draw>')
    elif kind == 3:
        draws.append(f'<draw {box}><value><line slope="/"><edge thickness="1pt" stroke="dashed"/></line></value></draw>')
    else:
        draws.append(f'<draw {box}><value><text>T{i}</text></value><font typeface="Liberation Sans" size="8pt"/><border><edge/></border></draw>')
open(sys.argv[1], "w").write(
    '<xdp:xdp xmlns:xdp="http://ns.adobe.com/xdp/"><template><subform name="form1" layout="position">'
    '<pageSet><pageArea name="P"><contentArea x="0pt" y="0pt" w="612pt" h="792pt"/>'
    '<medium stock="letter" short="8.5in" long="11in"/></pageArea></pageSet>'
    + "".join(draws) + '</subform></template></xdp:xdp>')
PY

/usr/bin/python3 - "$probe" "$scratch" "$runs" << 'PY'
import statistics, subprocess, sys, time
probe, scratch, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
form = f"{scratch}/form.xdp"
def median(args):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run([probe] + args, check=True, stdout=subprocess.DEVNULL)
        times.append(time.perf_counter() - start)
    return statistics.median(times)
layout = median(["layout", form])
print(f"layout           {layout * 1000:8.1f} ms")
for scale in (1, 2):
    render = median(["render", "--scale", str(scale), form, f"{scratch}/page.png"])
    print(f"render scale {scale}   {render * 1000:8.1f} ms   ratio {render / layout:.2f}")
PY
