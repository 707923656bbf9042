#!/usr/bin/env python3
"""The sound as a player hears it: the mix of real battles and every clip on its own.

Captures battles through SDL's disk audio driver (the mixer's output written to a file,
44.1 kHz, 16-bit, stereo) while the bot plays in a real window under a private Xvfb, and
renders every clip and music loop from its recipe (crosstown_clip_wavs), then prints:

  mix        per battle: full-scale samples, their runs and the longest, the share of
             50 ms windows that clip among those with sound, the peak, the loudness, and
             how far the two sides differ (0 dB apart: every sound in the middle)
  clips      per clip (of a shot's takes, the first): loudness (the loudest 400 ms, K-weighted: an LUFS approximation),
             the share of its energy above 300 Hz, the loudness lost through a 300 Hz
             high-pass (a phone speaker's stand-in) and what is left after it
  likeness   the highest normalised cross-correlation between the shots of different
             guns, between the player's and the enemies' pistol, and between successive
             shots of one gun (its variants, played in turn)

The battles: "heavy, band 5" is the heavy gun in the top score band with the music on
(the busiest mix the game makes), "pistol, music off" the starting pistol alone.

    bench/sound_mix.py [--build build/release] [--seconds 40] [--check | --clips]

--check captures only the busiest battle and fails (exit 1) on any full-scale sample: the
mix check that runs in the tests. It needs nothing beyond python3; the figures need numpy.
--clips renders and measures the clips alone, with no battle.
"""

import argparse
import array
import os
import shutil
import subprocess
import sys
import tempfile
import wave

from xvfb import start_xvfb

RATE = 44100
FULL = 32767

HEAVY_BAND5 = ["0 set helmet 5", "0 set PlayerHP 2000000000", "0 set gun 7",
               "0 await 600 active ControlButton true", "0 set score 25001"]
PISTOL_QUIET = ["0 set settings.musicVolume 0", "0 set helmet 5", "0 set PlayerHP 2000000000",
                "0 await 600 active ControlButton true"]



def capture(game, display, work, name, stage, seconds, seed):
    """The mixer's output of a bot battle in a window, as interleaved 16-bit stereo."""
    script = os.path.join(work, name + ".txt")
    with open(script, "w") as f:
        f.write("\n".join(stage) + "\n")
    raw = os.path.join(work, name + ".raw")
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=raw)
    # A window runs in real time, as the disk driver writes: the frames' count is the length.
    run = subprocess.run([game, "--bot", "--seed", str(seed), "--frames", str(int(seconds * 60)), "--save", ":memory:",
                          "--script", script], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         timeout=seconds * 4 + 120)
    if run.returncode != 0:
        sys.exit(f"sound_mix: the {name} battle exited with {run.returncode}:\n{run.stdout.decode(errors='replace')}")
    samples = array.array("h")
    with open(raw, "rb") as f:
        samples.frombytes(f.read())
    if sys.byteorder != "little":
        samples.byteswap()
    return samples


def full_scale(samples):
    return samples.count(FULL) + samples.count(-FULL) + samples.count(-FULL - 1)


# ---- the figures (numpy) -------------------------------------------------------------

def biquad_response(np, b, a, n):
    """The frequency response of a biquad on the bins of an n-point real FFT."""
    z = np.exp(-1j * np.pi * np.arange(n // 2 + 1) / (n // 2))
    return (b[0] + b[1] * z + b[2] * z * z) / (a[0] + a[1] * z + a[2] * z * z)


def shelf_and_highpass(np, n):
    """The K-weighting of loudness meters (a high shelf and a low cut), at 44.1 kHz."""
    from math import pi, tan
    f0, gain_db, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = tan(pi * f0 / RATE)
    vh, vb = 10 ** (gain_db / 20), (10 ** (gain_db / 20)) ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf = ([(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0],
             [1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0])
    f0, q = 38.13547087602444, 0.5003270373238773
    k = tan(pi * f0 / RATE)
    a0 = 1 + k / q + k * k
    low_cut = ([1, -2, 1], [1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0])
    return biquad_response(np, *shelf, n) * biquad_response(np, *low_cut, n)


def phone(np, n, cutoff=300.0):
    """A second-order (Butterworth) high-pass at `cutoff`: what a phone's speaker leaves."""
    from math import pi, tan
    k = tan(pi * cutoff / RATE)
    q = 0.7071067811865476
    a0 = 1 + k / q + k * k
    return biquad_response(np, [1 / a0, -2 / a0, 1 / a0], [1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0], n)


def filtered(np, x, response):
    """x through a filter given by its response, with room for the filter's ring."""
    n = response.shape[0] * 2 - 2
    return np.fft.irfft(np.fft.rfft(x, n) * response, n)[:x.shape[0] + min(RATE // 2, n - x.shape[0])]


def padded_length(x):
    n = 1
    while n < x.shape[0] + RATE:
        n *= 2
    return n


def momentary_max(np, kw):
    """The loudest 400 ms of a K-weighted signal (each row a channel), in LUFS."""
    block = int(0.4 * RATE)
    power = (kw ** 2).sum(axis=0)
    if power.shape[0] < block:
        power = np.concatenate([power, np.zeros(block - power.shape[0])])
    cum = np.concatenate([[0.0], np.cumsum(power)])
    means = (cum[block:] - cum[:-block])[::441] / block
    top = means.max()
    return -0.691 + 10 * np.log10(top) if top > 0 else float("-inf")


def integrated(np, kw):
    """Gated loudness over 400 ms blocks, 75 % overlapping (LUFS)."""
    block, hop = int(0.4 * RATE), int(0.1 * RATE)
    power = (kw ** 2).sum(axis=0)
    cum = np.concatenate([[0.0], np.cumsum(power)])
    starts = np.arange(0, max(power.shape[0] - block, 0) + 1, hop)
    means = (cum[starts + block] - cum[starts]) / block
    loud = -0.691 + 10 * np.log10(np.maximum(means, 1e-20))
    kept = means[loud > -70]
    if kept.size == 0:
        return float("-inf")
    gate = -0.691 + 10 * np.log10(kept.mean()) - 10
    kept = means[loud > gate]
    return -0.691 + 10 * np.log10(kept.mean())


def clip_figures(np, x):
    n = padded_length(x)
    k = shelf_and_highpass(np, n)
    lufs = momentary_max(np, filtered(np, x, k)[None, :])
    through = momentary_max(np, filtered(np, x, k * phone(np, n))[None, :])
    spectrum = np.abs(np.fft.rfft(x, n)) ** 2
    freqs = np.arange(spectrum.shape[0]) * RATE / n
    total = spectrum.sum()
    high = spectrum[freqs > 300].sum() / total if total > 0 else 0.0
    below150 = spectrum[freqs < 150].sum() / total if total > 0 else 0.0
    return lufs, high, below150, lufs - through, through


def loop_figures(np, x):
    n = padded_length(x)
    k = shelf_and_highpass(np, n)
    lufs = integrated(np, filtered(np, x, k)[None, :x.shape[0]])
    through = integrated(np, filtered(np, x, k * phone(np, n))[None, :x.shape[0]])
    return lufs, through, lufs - through


def likeness(np, a, b):
    """The highest normalised cross-correlation of two clips over every lag."""
    n = 1
    while n < a.shape[0] + b.shape[0]:
        n *= 2
    c = np.fft.irfft(np.fft.rfft(a, n) * np.conj(np.fft.rfft(b, n)), n)
    norm = np.sqrt((a ** 2).sum() * (b ** 2).sum())
    return float(np.abs(c).max() / norm) if norm > 0 else 0.0


def read_wav(np, path):
    with wave.open(path) as w:
        return np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.float64) / FULL


def mix_report(np, name, samples):
    x = np.frombuffer(samples, dtype=np.int16).astype(np.int32).reshape(-1, 2)
    seconds = x.shape[0] / RATE
    at_full = (x >= FULL) | (x <= -FULL)
    either = at_full.any(axis=1)
    edges = np.diff(np.concatenate([[0], either.astype(np.int8), [0]]))
    run_starts, run_ends = np.where(edges == 1)[0], np.where(edges == -1)[0]
    longest = int((run_ends - run_starts).max()) if run_starts.size else 0
    win = int(0.05 * RATE)
    whole = x.shape[0] // win
    xf = x[:whole * win].astype(np.float64) / FULL
    rms = np.sqrt((xf.reshape(whole, win, 2) ** 2).mean(axis=(1, 2)))
    sounding = rms > 10 ** (-40 / 20)
    clipped = either[:whole * win].reshape(whole, win).any(axis=1)
    share = clipped[sounding].mean() * 100 if sounding.any() else 0.0
    peak = 20 * np.log10(max(np.abs(x).max(), 1) / FULL)
    xs = x.astype(np.float64).T / FULL
    n = padded_length(xs[0])
    k = shelf_and_highpass(np, n)
    kw = np.stack([filtered(np, c, k)[:xs.shape[1]] for c in xs])
    lufs = integrated(np, kw)
    side, mid = ((xs[0] - xs[1]) ** 2).sum(), ((xs[0] + xs[1]) ** 2).sum()
    spread = 10 * np.log10(side / mid) if side > 0 and mid > 0 else float("-inf")
    print(f"  {name:<20} {seconds:5.1f} s  full-scale {int(at_full.sum()):6d} in {run_starts.size:4d} runs "
          f"(longest {longest:3d})  clipped windows {share:5.1f} %  peak {peak:6.2f} dBFS  {lufs:6.1f} LUFS  "
          f"sides {spread:6.1f} dB")


def clips_report(np, folder):
    names = sorted(f[:-4] for f in os.listdir(folder) if f.endswith(".wav"))
    print(f"  {'clip':<30} {'LUFS':>6} {'>300Hz':>7} {'<150Hz':>7} {'HP loss':>8} {'HP LUFS':>8}")
    clips = {n: read_wav(np, os.path.join(folder, n + ".wav")) for n in names}
    for n in names:
        # The guns' files are their shots' again; of a shot's takes, the first stands for all.
        if n.startswith(("music.", "gun.")) or (n.startswith("audioshot.") and n[-2:] in (".1", ".2", ".3")):
            continue
        lufs, high, low, loss, through = clip_figures(np, clips[n])
        print(f"  {n:<30} {lufs:6.1f} {high * 100:6.1f}% {low * 100:6.1f}% {loss:7.1f}  {through:7.1f}")
    for n in names:
        if n.startswith("music."):
            lufs, through, loss = loop_figures(np, clips[n])
            print(f"  {n:<30} {lufs:6.1f} (integrated)  through the high-pass {through:6.1f}, lost {loss:5.1f} LU")
    return clips


def likeness_report(np, clips):
    guns = sorted(n for n in clips if n.startswith("gun."))
    first = {}
    for n in guns:
        key = n.split(".")[1]
        first.setdefault(key, n)
    keys = sorted(first)
    pairs = [likeness(np, clips[first[a]], clips[first[b]]) for i, a in enumerate(keys) for b in keys[i + 1:]]
    same = sum(1 for p in pairs if p > 0.999)
    print(f"  between the {len(keys)} guns' shots: highest {max(pairs):.4f}, median {sorted(pairs)[len(pairs) // 2]:.4f}, "
          f"{same} of {len(pairs)} pairs the same sound")
    enemy = next((n for n in clips if n.startswith("audioshot.enemy") and "heavy" not in n), None)
    if enemy and "p9" in first:
        print(f"  the player's pistol and an enemy's: {likeness(np, clips[first['p9']], clips[enemy]):.4f}")
    successive = []
    for key in keys:
        variants = sorted(n for n in guns if n.split(".")[1] == key)
        successive += [likeness(np, clips[a], clips[b]) for a, b in zip(variants, variants[1:] + variants[:1])
                       if a != b]
    if successive:
        print(f"  between successive shots of one gun: highest {max(successive):.4f}, "
              f"median {sorted(successive)[len(successive) // 2]:.4f}")
    else:
        print("  between successive shots of one gun: 1.0000 (every shot of a gun is the same clip)")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build/release")
    parser.add_argument("--game", help="the game binary (default: BUILD/crosstown)")
    parser.add_argument("--seconds", type=float, default=40)
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--clips", action="store_true")
    args = parser.parse_args()
    game = args.game or os.path.join(args.build, "crosstown")
    if not shutil.which("Xvfb"):
        print("skipped: Xvfb is not installed")
        sys.exit(77)
    work = tempfile.mkdtemp(prefix="sound_mix.")
    xvfb, display = start_xvfb("sound_mix")
    try:
        battles = [] if args.clips else [("heavy, band 5", HEAVY_BAND5, 55)]
        if not args.check and not args.clips:
            battles.append(("pistol, music off", PISTOL_QUIET, 3))
        captured = [(name, capture(game, display, work, f"battle{i}", stage, args.seconds, seed))
                    for i, (name, stage, seed) in enumerate(battles)]
        if args.check:
            name, samples = captured[0]
            count = full_scale(samples)
            seconds = len(samples) / 2 / RATE
            if seconds < args.seconds * 0.5:
                print(f"sound_mix: only {seconds:.1f} s of the {name} battle were captured")
                sys.exit(1)
            print(f"{name}: {count} full-scale samples in {seconds:.1f} s of the mix")
            print(f"sound mix: {0 if count else 1} passed, {1 if count else 0} failed")
            sys.exit(0 if count == 0 else 1)
        import numpy as np
        if captured:
            print("mix (captured through the disk driver):")
        for name, samples in captured:
            mix_report(np, name, samples)
        folder = os.path.join(work, "clips")
        os.mkdir(folder)
        subprocess.run([os.path.join(os.path.dirname(game), "bench", "crosstown_clip_wavs"), folder], check=True)
        print("clips (rendered from their recipes):")
        clips = clips_report(np, folder)
        print("likeness:")
        likeness_report(np, clips)
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


main()
