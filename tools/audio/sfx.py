#!/usr/bin/python3
"""Synthesises the game's sound effects as 44.1 kHz mono WAV files.

Tonal parts (fanfares, chimes, bells) are played by fluidsynth on General MIDI instruments of the
FluidR3 soundfont; noise and tick parts are made here with numpy. Every random choice comes from a
fixed seed, so a rebuild gives the same files.

The two loops (clap, SpinLoop2) are built on a circle: every event that runs past the loop's end
wraps to its start, and their spectral shaping is done by FFT, which is circular too. So the last
sample leads into the first exactly as any two neighbouring samples do, and the loop has no seam.

Usage: sfx.py OUT_DIR [NAME...]     writes OUT_DIR/<name>.wav for the named effects (default: all)
       sfx.py --check-loop WAV     judges a decoded loop's join; exit 1 on a seam
"""

import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import smf  # noqa: E402

RATE = 44100
SF2 = os.environ.get("SF2", "/usr/share/sounds/sf2/FluidR3_GM.sf2")

# General MIDI programs (0-based)
CELESTA, GLOCKENSPIEL, VIBRAPHONE, TUBULAR_BELLS, BRASS = 8, 9, 11, 14, 61


# ---- helpers ---------------------------------------------------------------------------------

def write_wav(path, signal):
    pcm = np.clip(np.round(signal * 32767.0), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def read_wav(path):
    with wave.open(path, "rb") as w:
        ch, width, rate, n = w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes()
        data = w.readframes(n)
    if width != 2 or rate != RATE:
        raise ValueError(f"{path}: expected 16-bit {RATE} Hz")
    x = np.frombuffer(data, dtype="<i2").astype(np.float64) / 32768.0
    return x.reshape(-1, ch).mean(axis=1)


def render_midi(programs, notes, end_seconds, gain=0.6, reverb=True):
    """Plays notes [(key, velocity, start s, duration s, channel)] through fluidsynth; mono signal."""
    with tempfile.TemporaryDirectory() as tmp:
        mid, out = os.path.join(tmp, "in.mid"), os.path.join(tmp, "out.wav")
        smf.write_smf(mid, programs, notes, end_seconds)
        args = ["fluidsynth", "-ni", "-q", "-g", str(gain), "-C", "0", "-F", out, "-r", str(RATE)]
        if not reverb:
            args += ["-R", "0"]
        subprocess.run(args + [SF2, mid], check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        x = read_wav(out)
    return x[: int(end_seconds * RATE)]


def seconds(n):
    return int(round(n * RATE))


def t_axis(duration):
    return np.arange(seconds(duration)) / RATE


def fit(signal, duration):
    """Pads or cuts a signal to the duration."""
    n = seconds(duration)
    out = np.zeros(n)
    m = min(n, len(signal))
    out[:m] = signal[:m]
    return out


def add_at(dest, signal, start):
    i = seconds(start)
    m = min(len(signal), len(dest) - i)
    if m > 0:
        dest[i:i + m] += signal[:m]


def add_circular(dest, signal, start_index):
    """Adds signal into dest as if dest were a circle (for loops)."""
    n = len(dest)
    idx = (start_index + np.arange(len(signal))) % n
    np.add.at(dest, idx, signal)


def circular_filter(signal, response):
    """Shapes a loop's spectrum; response(freqs Hz) -> gain. FFT filtering wraps, so no seam."""
    spectrum = np.fft.rfft(signal)
    freqs = np.fft.rfftfreq(len(signal), 1.0 / RATE)
    return np.fft.irfft(spectrum * response(freqs), n=len(signal))


def rotate_to_quietest(loop, window=0.02):
    """A loop may start anywhere on its circle: start it where it is quietest, so the join, which
    the MP3 coder reproduces a little less exactly than the rest, lies where there is least to
    hear."""
    n = seconds(window)
    power = np.concatenate([loop, loop[:n]]) ** 2
    sums = np.convolve(power, np.ones(n), mode="valid")[: len(loop)]
    centre = (int(np.argmin(sums)) + n // 2) % len(loop)
    return np.roll(loop, -centre)


def bandpass_response(center, width):
    def resp(f):
        return np.exp(-0.5 * ((np.log2(np.maximum(f, 1.0)) - np.log2(center)) / width) ** 2)
    return resp


def envelope(n, attack, decay):
    """Attack ramp (s) then exponential decay with time constant decay (s)."""
    t = np.arange(n) / RATE
    env = np.exp(-np.maximum(t - attack, 0.0) / decay)
    a = max(1, seconds(attack))
    env[:a] *= np.linspace(0.0, 1.0, a, endpoint=False)
    return env


def tone(freq, duration, decay, harmonics=((1, 1.0),), attack=0.002, sweep_to=None):
    """A decaying tone; with sweep_to the pitch glides exponentially to that frequency."""
    n = seconds(duration)
    t = np.arange(n) / RATE
    if sweep_to is None:
        phase = 2 * np.pi * freq * t
    else:
        k = np.log(sweep_to / freq) / duration
        phase = 2 * np.pi * freq * (np.exp(k * t) - 1.0) / k
    out = sum(a * np.sin(h * phase) for h, a in harmonics)
    return out * envelope(n, attack, decay)


def fade_out(signal, length):
    n = min(len(signal), seconds(length))
    if n:
        signal[-n:] *= np.linspace(1.0, 0.0, n) ** 2
    return signal


def normalise(signal, peak_db=-1.0):
    peak = np.max(np.abs(signal))
    return signal if peak == 0 else signal * (10 ** (peak_db / 20.0) / peak)


# ---- the effects -----------------------------------------------------------------------------

def clap():
    """Applause: about 30 people clapping, each at their own rate and hand resonance; 3 s loop."""
    rng = np.random.default_rng(1201)
    length = 3.0
    n = seconds(length)
    out = np.zeros(n)
    burst_n = seconds(0.06)
    for _ in range(30):
        rate = rng.uniform(3.2, 5.2)                     # claps per second
        centre = rng.uniform(900, 2600)                  # the hands' resonance
        loud = rng.uniform(0.3, 1.0)
        # whole claps per loop keep each clapper's rhythm unbroken across the join
        count = max(1, int(round(rate * length)))
        period = n / count
        phase = rng.uniform(0, period)
        for k in range(count):
            start = int(phase + k * period + rng.normal(0, 0.012 * RATE))
            noise = rng.standard_normal(burst_n)
            burst = circular_filter(noise, bandpass_response(centre * rng.uniform(0.9, 1.1), 0.7))
            burst *= envelope(burst_n, 0.001, rng.uniform(0.008, 0.016))
            add_circular(out, burst * loud * rng.uniform(0.7, 1.0), start)
    # the room: a soft bed of the same noise, and an air band
    bed = circular_filter(rng.standard_normal(n), bandpass_response(1500, 1.2))
    out += bed * 0.25 * np.std(out) / np.std(bed)
    out = circular_filter(out, lambda f: np.where(f < 150, (f / 150.0) ** 2, 1.0))
    return normalise(rotate_to_quietest(out), -3.0)


def spin_loop():
    """The lucky-draw wheel's ratchet: 12 ticks a second, a small wooden click each; 1 s loop."""
    rng = np.random.default_rng(77)
    length, ticks = 1.0, 12
    n = seconds(length)
    out = np.zeros(n)
    tick_n = seconds(0.03)
    for k in range(ticks):
        click = tone(2350, 0.03, 0.004, ((1, 1.0), (1.51, 0.5), (2.3, 0.25)), attack=0.0005)
        noise = circular_filter(rng.standard_normal(tick_n), bandpass_response(4000, 0.8))
        click += 0.4 * noise * envelope(tick_n, 0.0003, 0.002) / np.max(np.abs(noise))
        # every other tick a little softer, as a pawl on alternating pegs
        add_circular(out, click * (1.0 if k % 2 == 0 else 0.75), int(k * n / ticks))
    return normalise(rotate_to_quietest(out), -3.0)


def spin_stop():
    """The wheel stops: a last tick, then a bright bell ding over a glockenspiel sparkle."""
    length = 1.8
    out = fit(render_midi({0: TUBULAR_BELLS, 1: GLOCKENSPIEL},
                          [(84, 110, 0.04, 1.2, 0), (96, 90, 0.04, 0.6, 1), (103, 80, 0.12, 0.5, 1)],
                          length), length)
    tick = tone(2350, 0.03, 0.004, ((1, 1.0), (1.51, 0.5)), attack=0.0005)
    add_at(out, 0.35 * tick * np.max(np.abs(out)) / np.max(np.abs(tick)), 0.0)
    return normalise(fade_out(out, 0.4))


def score(stars):
    """Result fanfare: a brass call rising with the stars earned, a glockenspiel ding as each star
    lights (the sound starts with the first star).
    """
    chords = [(60, 64, 67), (62, 65, 69), (64, 67, 72)]       # C, Dm, C/E: each star a step up
    step = 0.278                # the result screen lights its stars 0.278 s apart
    notes = []
    for i in range(stars):
        t = i * step
        for key in chords[i]:
            notes.append((key, 95, t, step * 0.9, 0))
        notes.append((84 + [0, 4, 7][i], 115, t, 0.5, 1))           # star ding: C6, E6, G6
    final = stars * step
    for key in (60, 64, 67, 72):                                    # the closing chord
        notes.append((key + 12 * (stars == 3), 100, final, 1.0, 0))
    notes.append((96, 100, final, 1.0, 1))
    length = final + 1.5
    out = render_midi({0: BRASS, 1: GLOCKENSPIEL}, notes, length, gain=0.5)
    return normalise(fade_out(fit(out, length), 0.5))


def favo():
    """Favourite: a soft rising pop with a celesta chime on top."""
    length = 0.7
    out = fit(render_midi({0: CELESTA}, [(88, 90, 0.03, 0.3, 0), (95, 80, 0.09, 0.3, 0)], length,
                          gain=0.7), length)
    pop = tone(420, 0.09, 0.025, ((1, 1.0), (2, 0.15)), attack=0.003, sweep_to=1100)
    add_at(out, 0.5 * pop * np.max(np.abs(out)) / np.max(np.abs(pop)), 0.0)
    return normalise(fade_out(out, 0.2))


def reward():
    """Reward: a quick celesta and glockenspiel run up a C major arpeggio into a vibraphone chord."""
    run = [72, 76, 79, 84, 88, 91]
    notes = [(k, 100, i * 0.07, 0.25, i % 2) for i, k in enumerate(run)]
    end = len(run) * 0.07
    notes += [(k, 95, end, 1.1, 2) for k in (72, 76, 79, 84)]
    notes.append((96, 110, end, 0.8, 1))
    length = end + 1.4
    out = render_midi({0: CELESTA, 1: GLOCKENSPIEL, 2: VIBRAPHONE}, notes, length, gain=0.5)
    return normalise(fade_out(fit(out, length), 0.4))


def energy():
    """Energy: an electric charge-up, a buzzing sweep that rises an octave and a half."""
    length = 0.55
    t = t_axis(length)
    f0, f1 = 220.0, 660.0
    k = np.log(f1 / f0) / length
    phase = 2 * np.pi * f0 * (np.exp(k * t) - 1.0) / k
    saw = sum(np.sin(h * phase) / h for h in range(1, 14))
    wobble = 0.7 + 0.3 * np.sin(2 * np.pi * 28 * t)
    env = np.minimum(t / 0.03, 1.0) * np.exp(-np.maximum(t - 0.35, 0) / 0.06)
    zap = saw * wobble * env
    ding = tone(1320, 0.4, 0.12, ((1, 1.0), (2, 0.3)))
    out = fit(zap, length)
    add_at(out, 0.8 * ding, 0.25)
    return normalise(fade_out(out, 0.08))


def coin():
    """Coin: two bright square-ish blips, a fourth apart."""
    length = 0.45
    harm = tuple((h, 1.0 / h) for h in (1, 3, 5, 7))
    out = np.zeros(seconds(length))
    add_at(out, 0.7 * tone(988, 0.07, 0.05, harm, attack=0.001), 0.0)
    add_at(out, tone(1319, 0.37, 0.09, harm, attack=0.001), 0.065)
    return normalise(fade_out(out, 0.08))


def gem():
    """Gem: a glassy sparkle, high celesta notes over shimmering sine partials."""
    length = 0.9
    out = fit(render_midi({0: CELESTA, 1: GLOCKENSPIEL},
                          [(91, 100, 0.0, 0.3, 0), (96, 100, 0.06, 0.3, 1), (100, 95, 0.12, 0.4, 0),
                           (103, 90, 0.18, 0.5, 1)], length, gain=0.6), length)
    rng = np.random.default_rng(5)
    for i in range(7):
        f = rng.uniform(3000, 6000)
        add_at(out, 0.08 * tone(f, 0.25, 0.05, ((1, 1.0), (2.76, 0.3))), 0.05 + i * 0.045)
    return normalise(fade_out(out, 0.25))


EFFECTS = {
    "clap": clap,
    "SpinLoop2": spin_loop,
    "SpinStop2": spin_stop,
    "score1": lambda: score(1),
    "score2": lambda: score(2),
    "score3": lambda: score(3),
    "favo": favo,
    "reward_4": reward,
    "sfx_energy": energy,
    "sfx_coin": coin,
    "sfx_gem": gem,
}
LOOPS = ("clap", "SpinLoop2")


def check_loop(path):
    """The step from the last sample back to the first must be no larger than the loop's own
    largest steps (its 99.9th percentile), or the loop clicks at each turn."""
    x = read_wav(path)
    steps = np.abs(np.diff(x))
    join = abs(x[0] - x[-1])
    limit = np.percentile(steps, 99.9)
    ok = join <= limit
    print(f"join step {join:.4f}, 99.9% of steps below {limit:.4f}: {'ok' if ok else 'SEAM'}")
    return 0 if ok else 1


def main(argv):
    if len(argv) == 3 and argv[1] == "--check-loop":
        return check_loop(argv[2])
    if len(argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    out_dir = argv[1]
    names = argv[2:] or list(EFFECTS)
    unknown = [n for n in names if n not in EFFECTS]
    if unknown:
        sys.stderr.write(f"sfx.py: unknown effect(s) {' '.join(unknown)}\n")
        return 2
    os.makedirs(out_dir, exist_ok=True)
    for name in names:
        write_wav(os.path.join(out_dir, name + ".wav"), EFFECTS[name]())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
