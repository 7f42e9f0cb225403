#!/usr/bin/env python3
"""Independent double-precision model of the Corvane compressor DSP.

Writes tests/dsp/golden_signal_path.h, the golden table that the C++ test
compares both C++ signal paths against:

    python3 tests/golden/signal_path_model.py > tests/dsp/golden_signal_path.h
    python3 tests/golden/signal_path_model.py --self-test

Standard library only. Every formula keeps the evaluation order of the C++
code it models (left to right, brackets as written), so that the results
agree to the last bit wherever the C library's sin/exp/log/pow agree.
"""

import cmath
import math
import struct
import sys

PI = 3.141592653589793
TWO_PI = 6.283185307179586
DBL_EPSILON = 2.220446049250313e-16  # 2^-52, floor for the envelope's logarithm

COMPRATIOS = (2.0, 4.0, 8.0, 10.0, 12.0, 20.0, 100.0)

# Filter prototype types of prewarped().
NONE, LOWPASS1, HIGHPASS1, FLAT_A, FLAT_B, ALLPASS1, LOWPASS2, HIGHPASS2 = range(8)

# Slot indices of the smoothed parameters.
POWER, INVERT, LOWCUT, HIGHCUT = 0, 1, 2, 7
LINK, LISTEN, EXT_SC, THRESHOLD, SLOPE, KNEE, MAKEUP, MIX = range(12, 20)
NUM_SLOTS = 20

DEFAULT_TARGETS = (1.0, 0.0,
                   1.0, 0.0, 0.0, 0.0, 0.0,
                   1.0, 0.0, 0.0, 0.0, 0.0,
                   1.0, 0.0, 0.0, 0.0, -0.5, 0.5, 1.0, 1.0)

MAX_CHANNELS = 8


def f32(x):
    """The double nearest to the float32 that C++ passes for x."""
    return struct.unpack('f', struct.pack('f', x))[0]


def one_pole(tau_times_fs):
    return 1.0 - math.exp(-1.0 / tau_times_fs)


# ---------------------------------------------------------------------------
# Filter design

def prewarped(ftype, fs, f, q):
    """Five coefficients b0, b1, a1, b2, a2 (a0 normalised to 1)."""
    w = TWO_PI * f
    if ftype in (HIGHPASS1, FLAT_A, FLAT_B, ALLPASS1):
        return _first_order(ftype, fs, f)
    if ftype == LOWPASS1:
        return _lowpass1(fs, f, w)
    if ftype == LOWPASS2:
        return _lowpass2(fs, f, q, w)
    if ftype == HIGHPASS2:
        return _highpass2(fs, q, w)
    return [1.0, 0.0, 0.0, 0.0, 0.0]


def _first_order(ftype, fs, f):
    w0 = min(f, 0.995 * fs * 0.5) * TWO_PI / fs
    s = math.sin(w0)
    c = math.cos(w0)
    if ftype == HIGHPASS1:
        a0 = (1.0 + s) + c
        return [(c + 1.0) / a0, (-1.0 - c) / a0, (s - 1.0 - c) / a0, 0.0, 0.0]
    if ftype == ALLPASS1:
        a0 = (c + 1.0) + s
        b0 = (s - (c + 1.0)) / a0
        return [b0, 1.0, b0, 0.0, 0.0]
    a0 = s + (c + 1.0)
    b1 = (s - (c + 1.0)) / a0
    return [((c + 1.0) + s) / a0, b1, b1, 0.0, 0.0]


def _lowpass1(fs, f, w):
    r = fs / f
    g = 2.0 / math.sqrt(r * r + 4.0)
    gc = min(g, 0.999999)
    m = max(math.sqrt(gc), 0.7071067811865476)
    one_m2 = 1.0 - m * m
    t = math.tan(((w * math.sqrt(one_m2)) / m) / (2.0 * fs))
    b = (math.sqrt((m * m - gc * gc) * one_m2) * t) / one_m2
    a0 = 1.0 + b
    return [(gc + b) / a0, (b - gc) / a0, (b - 1.0) / a0, 0.0, 0.0]


def _lowpass2_magnitude(omega, w, q):
    """Magnitude of the analog second-order low pass at omega rad/s."""
    r = omega / w
    t = 1.0 - r * r
    u = omega / (q * w)
    return 1.0 / math.sqrt(t * t + u * u)


def _lowpass2(fs, f, q, w):
    # Gain at Nyquist of the analog prototype, kept off 1 so that Gm - 1 can divide.
    r = (0.7071067811865476 * fs) / f
    x = r * r
    a = fs / (f * q)
    b = 2.0 - x
    g = 2.0 / math.sqrt(a * a + b * b)
    gm = g
    if abs(g - 1.0) < 0.000001:
        gm = 0.999999 if g < 1.0 else 1.000001

    if q > 0.7071077811865476:
        # Resonant prototype: place W by the resonance peak.
        wp = min(math.sqrt(1.0 - 1.0 / (2.0 * q * q)) * w, 3.1258846903218442 * fs)
        gp = max(_lowpass2_magnitude(wp, w, q), 1.000001 * gm)
        tp = abs(math.tan(wp / (2.0 * fs)))
        tp = min(max(tp, 0.000001), 1000000.0)
        gp2 = gp * gp
        W = tp * math.sqrt(math.sqrt((gp2 - gm * gm) / (gp2 - 1.0)))
    else:
        q2 = q * q
        q4 = q2 * q2
        wm = math.sqrt(0.5 * (math.sqrt((1.0 - 4.0 * q2) / q4 + 4.0 / gm)
                              + (2.0 - 1.0 / q2))) * w
        W = min((math.sqrt(math.sqrt(1.0 - gm * gm)) * w) / (2.0 * fs),
                math.tan(wm / (2.0 * fs)))

    sgm = math.sqrt(gm)
    wa = 2.0 * math.atan(W / sgm) * fs
    wb = 2.0 * math.atan(W) * fs
    ma = _lowpass2_magnitude(wa, w, q)
    mb = _lowpass2_magnitude(wb, w, q)
    ma2 = ma * ma
    mb2 = mb * mb
    gm1 = gm - 1.0
    gm1sq = gm1 * gm1
    P = math.sqrt(((mb2 - ma2) * gm) / (gm1sq * (gm + ma2)))
    R = math.sqrt(((mb2 - ma2) * (gm * gm)) / (gm1sq * ((gm + mb2) * ma2)))

    W2 = W * W
    a0 = R * (W2 * P + W + P)
    b0 = P * (gm * R + W2 * R + sgm * W) / a0
    b1 = 2.0 * P * (W2 * R - gm * R) / a0
    a1 = 2.0 * R * (W2 * P - P) / a0
    b2 = P * (gm * R + W2 * R - sgm * W) / a0
    a2 = R * (W2 * P - W + P) / a0
    return [b0, b1, a1, b2, a2]


def _highpass2(fs, q, w):
    wc = min(w, (PI * fs) * 0.85)
    u = math.sqrt(wc)  # a second, much lower match frequency

    def analog(at):
        r = w / at
        t = 1.0 - r * r
        v = w / (q * at)
        return 1.0 / math.sqrt(t * t + v * v)

    m0 = analog(wc)
    m1 = analog(u)
    ta = math.tan(wc / (2.0 * fs))
    tb = math.tan(u / (2.0 * fs))
    ta2 = ta * ta
    k = (m0 / m1) * tb
    S = (math.sqrt(max(k * k - ta2, 0.000001)) * tb) / (ta2 - tb * tb)
    g = m0 / S
    a0 = (ta2 + ta / S) + 1.0
    return [g / a0, (-2.0 * g) / a0, ((ta2 - 1.0) * 2.0) / a0, g / a0,
            ((ta2 - ta / S) + 1.0) / a0]


def biquad(coeffs, state, x):
    """Transposed direct form II; state is [s1, s2] and is updated."""
    b0, b1, a1, b2, a2 = coeffs
    y = b0 * x + state[0]
    state[0] = (b1 * x - a1 * y) + state[1]
    state[1] = b2 * x - a2 * y
    return y


# ---------------------------------------------------------------------------
# Hilbert allpass pair

class HilbertDesign:
    pass


def design_hilbert(fs):
    d = HilbertDesign()
    t_lo = math.tan(62.83185307179586 / fs)
    t_hi = math.tan((((0.8 * fs) * 0.5) * PI) / fs)

    theta1 = math.atan(math.sqrt(t_lo / t_hi)) - 0.7853981633974483
    theta2 = math.atan(math.sqrt(t_hi / t_lo)) + 0.7853981633974483
    k = math.tan(theta1) / math.tan(theta2)

    kk = math.sqrt(math.sqrt(1.0 - k * k))
    e = (1.0 - kk) / ((kk + 1.0) * 2.0)
    e5 = math.pow(e, 5.0)
    q = (e5 + e5) + e
    q = math.pow(e, 9.0) * 15.0 + q
    q = math.pow(e, 13.0) * 150.0 + q

    n = math.ceil(-38.702402657402345 / math.log(q))
    m = n | 1
    half = n >> 1

    qp = {2: q * q}
    for p in (4, 6, 9, 12, 16, 20, 25, 30, 36, 42):
        qp[p] = math.pow(q, float(p))
    q_quarter2 = 2.0 * math.sqrt(math.sqrt(q))

    def angle(l, mult):
        return ((l * mult) * PI) / m

    list_a, list_b = [], [0.0]
    for l in range(1, half + 1):
        s = math.sin(angle(l, 1)) + 0.0
        s = s + -qp[2] * math.sin(angle(l, 3))
        s = s + qp[6] * math.sin(angle(l, 5))
        s = s + -qp[12] * math.sin(angle(l, 7))
        s = s + qp[20] * math.sin(angle(l, 9))
        s = s + -qp[30] * math.sin(angle(l, 11))
        s = s + qp[42] * math.sin(angle(l, 13))
        num = s * q_quarter2

        dd = -math.cos(0.0)
        dd = dd + q * math.cos(angle(l, 2))
        dd = dd + -qp[4] * math.cos(angle(l, 4))
        dd = dd + qp[9] * math.cos(angle(l, 6))
        dd = dd + -qp[16] * math.cos(angle(l, 8))
        dd = dd + qp[25] * math.cos(angle(l, 10))
        dd = dd + -qp[36] * math.cos(angle(l, 12))
        den = 2.0 * dd + 1.0

        ratio = num / den
        ww = ratio * ratio
        x2 = (2.0 * math.sqrt((1.0 - ww / k) * ((-k) * ww + 1.0))) / (ww + 1.0)
        a = math.sqrt((2.0 - x2) / (x2 + 2.0))
        target = list_a if l % 2 == 1 else list_b
        target.append(a)
        target.append(-a)

    # Move the prototype's band, centred on fs/4, onto 20 Hz .. 0.4 fs.
    g = math.sqrt(t_lo * t_hi)
    alpha = (g - 1.0) / (g + 1.0)

    def section(a):
        c = (alpha + a) / (a * alpha + 1.0)
        return [c, 1.0, c, 0.0, 0.0]

    d.sections_a = [section(a) for a in list_a]
    d.sections_b = [section(a) for a in list_b]
    assert len(d.sections_a) == 2 * ((half + 1) // 2)
    assert len(d.sections_b) == 1 + 2 * (half // 2)
    d.flip = bool(n & 2)
    if d.flip:
        # Each +-a pair inverts its path; this keeps path A ahead of path B.
        d.sections_b[0][0] = -d.sections_b[0][0]
        d.sections_b[0][1] = -d.sections_b[0][1]

    d.k, d.q, d.n, d.m, d.half, d.alpha = k, q, n, m, half, alpha
    d.a_values = {}
    for idx, l in enumerate(range(1, half + 1, 2)):
        d.a_values[l] = list_a[2 * idx]
    for idx, l in enumerate(range(2, half + 1, 2)):
        d.a_values[l] = list_b[1 + 2 * idx]
    return d


def allpass_chain(sections, states, x):
    """First-order sections in series; states holds one double per section."""
    for i, (b0, b1, a1, _, _) in enumerate(sections):
        y = b0 * x + states[i]
        states[i] = b1 * x - a1 * y
        x = y
    return x


# ---------------------------------------------------------------------------
# The DSP object

class CompressorModel:
    def __init__(self):
        self.sample_rate = 0.0
        self.block_size = 0
        self.num_inputs = 0
        self.num_outputs = 0
        self.power_on = True
        self.low_freq_raw, self.low_q_raw = 0.0, 0.0
        self.high_freq_raw, self.high_q_raw = 1.0, 0.0
        self.targets = list(DEFAULT_TARGETS)
        self.smoothed = list(DEFAULT_TARGETS)
        self.detector_mode = 0
        self.meter_mode = 2
        self.meter_rest = 0.71
        self.meter_level_scale = 5.011872336272722
        self.envelope_coeffs = [1.0, 1.0]
        self.hilbert = None
        self.meter_value = 0.0
        self.min_gain = 1.0

    def prepare(self, fs, block_size, num_inputs, num_outputs):
        if not (fs == self.sample_rate and block_size == self.block_size
                and num_inputs == self.num_inputs and num_outputs == self.num_outputs):
            self._reinitialise(fs, block_size, num_inputs, num_outputs)
        self.smoothed = list(self.targets)
        self.low_state = [[0.0, 0.0] for _ in range(MAX_CHANNELS)]
        self.high_state = [[0.0, 0.0] for _ in range(MAX_CHANNELS)]
        self.rms_state = [0.0] * MAX_CHANNELS
        self.envelope = [0.0] * MAX_CHANNELS
        channels = self.hilbert_channels
        self.hstate_a = [[0.0] * len(self.hilbert.sections_a) for _ in range(channels)]
        self.hstate_b = [[0.0] * len(self.hilbert.sections_b) for _ in range(channels)]
        self.meter_value = self.meter_rest if self.meter_mode == 2 else 0.0
        self.min_gain = 1.0

    def _reinitialise(self, fs, block_size, num_inputs, num_outputs):
        self.sample_rate = fs
        self.block_size = block_size
        self.num_inputs = num_inputs
        self.num_outputs = num_outputs
        self.smooth_coeff = one_pole(0.05 * fs)
        self.rms_coeff = one_pole(0.01 * fs)
        self.hilbert = design_hilbert(fs)
        self.hilbert_channels = min(num_inputs, num_outputs)
        self.meter_coeff = one_pole(fs * 0.175)
        self.power_on = True
        self.low_freq_raw, self.low_q_raw = 0.0, 0.0
        self.high_freq_raw, self.high_q_raw = 1.0, 0.0
        self.detector_mode = 0
        self.targets = list(DEFAULT_TARGETS)
        # Attack and release at their middle position, as the defaults give.
        self.envelope_coeffs = [one_pole(fs * 0.004472135954999578),
                                one_pole(fs * 0.33541019662496846)]
        self.meter_mode = 2

    # -- parameters ---------------------------------------------------------

    def parameter_changed(self, index, value):
        v = f32(value)
        on = v > 0.5
        t = self.targets
        if index == 0:
            self.power_on = on
            t[POWER] = 1.0 if on else 0.0
        elif index == 1:
            self.low_freq_raw = v
            self._recompute_low_cut()
        elif index == 2:
            self.low_q_raw = v
            self._recompute_low_cut()
        elif index == 3:
            self.high_freq_raw = v
            self._recompute_high_cut()
        elif index == 4:
            self.high_q_raw = v
            self._recompute_high_cut()
        elif index == 5:
            t[INVERT] = 1.0 if on else 0.0
        elif index == 6:
            self.detector_mode = int(v)
        elif index == 7:
            t[LISTEN] = 1.0 if on else 0.0
        elif index == 8:
            t[LINK] = v
        elif index == 9:
            t[EXT_SC] = 1.0 if on else 0.0
        elif index == 10:
            ms = math.exp(4.382026634673881 * v - 0.6931471805599453)
            self.envelope_coeffs[0] = one_pole(ms * 0.001 * self.sample_rate)
        elif index == 11:
            seconds = math.exp(2.9957322735539913 * v - 2.5902671654458267)
            self.envelope_coeffs[1] = one_pole(seconds * self.sample_rate)
        elif index == 12:
            t[THRESHOLD] = 48.0 * v - 48.0
        elif index == 13:
            t[SLOPE] = 1.0 / ratio_from_position(v) - 1.0
        elif index == 14:
            t[KNEE] = v
        elif index == 15:
            t[MAKEUP] = math.pow(10.0, (36.0 * v) / 20.0)
        elif index == 16:
            t[MIX] = v
        elif index == 17:
            self.meter_mode = int(v)

    @staticmethod
    def _q_from_raw(raw):
        return raw * 0.7071067811865477 + 0.7071067811865475

    def _recompute_low_cut(self):
        freq = math.exp(3.912023005428146 * self.low_freq_raw + 2.995732273553991)
        ftype = NONE if self.low_freq_raw <= 0.00001 else HIGHPASS2
        coeffs = prewarped(ftype, self.sample_rate, freq, self._q_from_raw(self.low_q_raw))
        self.targets[LOWCUT:LOWCUT + 5] = coeffs

    def _recompute_high_cut(self):
        freq = math.exp(2.639057329615258 * self.high_freq_raw + 7.824046010856292)
        ftype = NONE if self.high_freq_raw == 1.0 else LOWPASS2
        coeffs = prewarped(ftype, self.sample_rate, freq, self._q_from_raw(self.high_q_raw))
        self.targets[HIGHCUT:HIGHCUT + 5] = coeffs

    # -- audio ----------------------------------------------------------------

    def process(self, buffers, num_frames):
        """In place: buffers is a list of num_inputs lists of doubles."""
        ch = min(self.num_inputs, self.num_outputs)
        if num_frames < 1:
            return
        inv = 1.0 / ch if ch > 0 else 0.0
        meter_mode = self.meter_mode
        for n in range(num_frames):
            self._frame(buffers, n, ch, inv, meter_mode)

    def _frame(self, buffers, n, ch, inv, meter_mode):
        sm, tg, coeff = self.smoothed, self.targets, self.smooth_coeff
        for i in range(NUM_SLOTS):
            sm[i] = sm[i] + (tg[i] - sm[i]) * coeff
        self.min_gain = 1.0

        # Read the whole frame first so that writing in place is safe.
        x = [buffers[i][n] for i in range(self.num_inputs)]
        peak_in = peak_out = 0.0
        if ch > 0:
            f = [0.0] * ch
            d = [0.0] * ch
            total = 0.0
            for c in range(ch):
                f[c], d[c] = self._detect(c, ch, x)
                total = total + d[c]
            avg = total * inv
            g = [self._gain(c, d[c], avg) for c in range(ch)]
            for c in range(ch):
                wet = (sm[MAKEUP] * g[c]) * x[c]
                y = x[c] + (wet - x[c]) * sm[MIX]
                z = y + (f[c] - y) * sm[LISTEN]
                buffers[c][n] = x[c] + (z - x[c]) * sm[POWER]
                peak_out = max(peak_out, abs(z))
                peak_in = max(peak_in, abs(x[c]))
                self.min_gain = min(self.min_gain, g[c])
        self._move_needle(meter_mode, peak_in, peak_out)

    def _detect(self, c, ch, x):
        sm = self.smoothed
        s = x[c] + (x[(ch + c) % self.num_inputs] - x[c]) * sm[EXT_SC]
        w = biquad(sm[LOWCUT:LOWCUT + 5], self.low_state[c], s)
        v = biquad(sm[HIGHCUT:HIGHCUT + 5], self.high_state[c], w)
        f = v + ((s - v) - v) * sm[INVERT]

        # All detector memories run every frame, so switching detectors is seamless.
        a = allpass_chain(self.hilbert.sections_a, self.hstate_a[c], f)
        b = allpass_chain(self.hilbert.sections_b, self.hstate_b[c], f)
        self.rms_state[c] = self.rms_state[c] + (f * f - self.rms_state[c]) * self.rms_coeff

        mode = self.detector_mode
        if mode == 0:
            d = math.sqrt(a * a + b * b) * 0.5
        elif mode == 1:
            d = abs(f)
        elif mode == 2:
            d = max(f, 0.0)
        elif mode == 3:
            d = math.sqrt(self.rms_state[c])
        else:
            d = 0.0
        return f, d

    def _gain(self, c, d, avg):
        sm = self.smoothed
        level = d + (avg - d) * sm[LINK]
        env = self.envelope[c]
        k = self.envelope_coeffs[0] if level > env else self.envelope_coeffs[1]
        env = env + (level - env) * k
        self.envelope[c] = env
        over = 20.0 * math.log10(max(env, DBL_EPSILON)) - sm[THRESHOLD]
        return gain_from_over(over, sm[KNEE], sm[SLOPE])

    def _move_needle(self, meter_mode, peak_in, peak_out):
        if meter_mode == 0:
            target = (peak_in * self.meter_level_scale) * self.meter_rest
        elif meter_mode == 1:
            target = (peak_out * self.meter_level_scale) * self.meter_rest
        elif meter_mode == 2:
            target = self.min_gain * self.meter_rest
        else:
            target = 0.0
        value = self.meter_value + (abs(target) - self.meter_value) * self.meter_coeff
        self.meter_value = min(max(value, 0.0), 1.0)


def gain_db_from_over(over, knee, slope):
    soft = math.log(math.exp(over / 3.0) + 1.0) * 3.0
    hard = max(over, 0.0)
    return (soft + (hard - soft) * knee) * slope


def gain_from_over(over, knee, slope):
    return math.pow(10.0, gain_db_from_over(over, knee, slope) / 20.0)


def ratio_from_position(v):
    p = 6.0 if v > 1.0 else 6.0 * max(0.0, v)
    i = int(p)
    j = min(i, 5)
    frac = p - i
    return COMPRATIOS[i] + (COMPRATIOS[j + 1] - COMPRATIOS[i]) * frac


# ---------------------------------------------------------------------------
# The golden scenario

SAMPLE_RATE = 48000.0
BLOCK_SIZE = 512
NUM_INPUTS = 4
NUM_OUTPUTS = 2
NUM_FRAMES = 600
NUM_DETECTORS = 4

# Plain values for indices 0..17; index 6 (Detector) is replaced per table.
SCENARIO_VALUES = (0.0, 0.4, 0.3, 0.5, 0.7, 1.0, 0.0, 1.0, 0.3,
                   1.0, 0.2, 0.3, 0.5, 0.5, 0.3, 0.2, 0.8, 1.0)
DETECTOR_INDEX = 6


def scenario_inputs():
    fs = 48000.0
    in0, in1, in2, in3 = [], [], [], []
    for n in range(NUM_FRAMES):
        in0.append(0.5 * math.sin(TWO_PI * 997 * n / fs)
                   + 0.25 * math.sin(TWO_PI * 3100 * n / fs + 0.3))
        in1.append(0.2 * math.sin(TWO_PI * 150 * n / fs + 1.0)
                   + (0.3 if (n // 40) % 2 == 0 else -0.1))
        in2.append(0.7 * math.sin(TWO_PI * 440 * n / fs))
        in3.append(0.05 * math.sin(TWO_PI * 6000 * n / fs + 2.0)
                   + 0.4 * math.sin(TWO_PI * 80 * n / fs))
    return [in0, in1, in2, in3]


def run_scenario(detector):
    dsp = CompressorModel()
    dsp.prepare(SAMPLE_RATE, BLOCK_SIZE, NUM_INPUTS, NUM_OUTPUTS)
    for index, value in enumerate(SCENARIO_VALUES):
        dsp.parameter_changed(index, float(detector) if index == DETECTOR_INDEX else value)
    buffers = scenario_inputs()
    dsp.process(buffers, NUM_FRAMES)
    return {
        'out': (buffers[0], buffers[1]),
        'min_gain': dsp.min_gain,
        'needle': dsp.meter_value,
        'envelope': (dsp.envelope[0], dsp.envelope[1]),
    }


def c_list(values, indent, per_line=4):
    lines = []
    for i in range(0, len(values), per_line):
        lines.append(indent + ', '.join(repr(v) for v in values[i:i + per_line]) + ',')
    return '\n'.join(lines)


HEADER_TOP = '''\
// Generated by tests/golden/signal_path_model.py: do not edit by hand.
//
// Golden output of an independent double-precision model of CorvaneDsp.
// Scenario: a new CorvaneDsp; prepareToPlay(sampleRate, blockSize, numInputs,
// numOutputs); parameterChanged(i, parameters[i]) for i = 0..17 in order, with
// parameters[6] (Detector) replaced by the table's detector number; then one
// in-place processDouble of numFrames frames over these inputs (2*pi written as
// 6.283185307179586, each term evaluated left to right in double with std::sin):
//   in0[n] = 0.5*sin(2*pi*997*n/48000) + 0.25*sin(2*pi*3100*n/48000 + 0.3)
//   in1[n] = 0.2*sin(2*pi*150*n/48000 + 1.0) + ((n/40)%2 == 0 ? 0.3 : -0.1)
//   in2[n] = 0.7*sin(2*pi*440*n/48000)
//   in3[n] = 0.05*sin(2*pi*6000*n/48000 + 2.0) + 0.4*sin(2*pi*80*n/48000)
// output[d][c][n] is output channel c after the block; minGain, needle (the raw
// meterValue, not the power-gated accessor) and envelope are the state at its end.
#pragma once

namespace GoldenSignalPath
{
'''


def write_header(out):
    results = [run_scenario(d) for d in range(NUM_DETECTORS)]
    w = out.write
    w(HEADER_TOP)
    w('constexpr double sampleRate = %r;\n' % SAMPLE_RATE)
    w('constexpr int blockSize = %d;\n' % BLOCK_SIZE)
    w('constexpr int numInputs = %d;\n' % NUM_INPUTS)
    w('constexpr int numOutputs = %d;\n' % NUM_OUTPUTS)
    w('constexpr int numFrames = %d;\n' % NUM_FRAMES)
    w('constexpr int numDetectors = %d;\n' % NUM_DETECTORS)
    w('constexpr int detectorIndex = %d;\n\n' % DETECTOR_INDEX)
    w('constexpr float parameters[18] = {\n')
    w('    ' + ', '.join(repr(v) + 'f' for v in SCENARIO_VALUES) + ',\n};\n\n')

    w('constexpr double minGain[numDetectors] = {\n')
    w(c_list([r['min_gain'] for r in results], '    ') + '\n};\n\n')
    w('constexpr double needle[numDetectors] = {\n')
    w(c_list([r['needle'] for r in results], '    ') + '\n};\n\n')
    w('constexpr double envelope[numDetectors][2] = {\n')
    for r in results:
        w('    { %r, %r },\n' % r['envelope'])
    w('};\n\n')

    w('constexpr double output[numDetectors][2][numFrames] = {\n')
    for d, r in enumerate(results):
        w('    { // detector %d\n' % d)
        for c in range(2):
            w('        { // channel %d\n' % c)
            w(c_list(r['out'][c], '            ') + '\n')
            w('        },\n')
        w('    },\n')
    w('};\n\n} // namespace GoldenSignalPath\n')


# ---------------------------------------------------------------------------
# Self-test against known figures

class Checks:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def check(self, name, ok, detail=''):
        if ok:
            self.passed += 1
        else:
            self.failed += 1
        print('%s  %s%s' % ('PASS' if ok else 'FAIL', name, ('  [' + detail + ']') if detail else ''))

    def near(self, name, got, want, tol):
        self.check(name, abs(got - want) <= tol, 'got %.12g want %.12g tol %g' % (got, want, tol))


def rel_close(a, b, digits=12):
    """Equal when rounded to the given number of significant digits (+-1 in the last)."""
    if b == 0.0:
        return abs(a) < 10.0 ** (-digits)
    scale = 10.0 ** (math.floor(math.log10(abs(b))) - digits + 1)
    return abs(a - b) <= 1.0 * scale


def response(coeffs, omega):
    b0, b1, a1, b2, a2 = coeffs
    z1 = cmath.exp(-1j * omega)
    z2 = z1 * z1
    return (b0 + b1 * z1 + b2 * z2) / (1.0 + a1 * z1 + a2 * z2)


def chain_response(sections, omega):
    h = 1.0 + 0j
    for s in sections:
        h *= response(s, omega)
    return h


def self_test_filters(t):
    table = [
        ((HIGHPASS2, 48000, 100, 0.7071067811865475),
         (0.99081477859, -1.98162955718, -1.98148798935, 0.99081477859, 0.98165776278)),
        ((HIGHPASS2, 44100, 1000, 1.4142135623730951),
         (0.950433555088, -1.90086711018, -1.8847924539, 0.950433555088, 0.904085653614)),
        ((LOWPASS2, 48000, 10000, 0.7071067811865475),
         (0.501623915509, 0.200703411977, -0.462129043527, -0.0273710126131, 0.1370853584)),
        ((LOWPASS2, 48000, 10000, 1.2),
         (0.652719535119, 0.281284732061, -0.419435612036, -0.034800866645, 0.318639012571)),
        ((LOWPASS2, 44100, 35000, 0.7071067811865475),
         (0.983376202339, 0.384744933333, 0.364848149971, -0.0742416753745, -0.0709686896731)),
        ((LOWPASS1, 48000, 1000, 0.0),
         (0.100485567744, 0.0223376768974, -0.877176755359, 0, 0)),
        ((HIGHPASS1, 48000, 1000, 0.0),
         (0.938488231496, -0.938488231496, -0.876976462993, 0, 0)),
        ((ALLPASS1, 48000, 1000, 0.0),
         (-0.876976462993, 1, -0.876976462993, 0, 0)),
        ((FLAT_A, 48000, 1000, 0.0),
         (1, -0.876976462993, -0.876976462993, 0, 0)),
    ]
    names = {LOWPASS1: 'LowPass1', HIGHPASS1: 'HighPass1', ALLPASS1: 'AllPass1',
             FLAT_A: 'FlatFirstOrderA', LOWPASS2: 'LowPass2', HIGHPASS2: 'HighPass2'}
    for (ftype, fs, f, q), want in table:
        got = prewarped(ftype, float(fs), float(f), q)
        ok = all(rel_close(g, w) for g, w in zip(got, want))
        t.check('prewarped %s fs %d f %d Q %.4g: 12 digits' % (names[ftype], fs, f, q), ok,
                ', '.join('%.12g' % g for g in got))

    t.check('prewarped type 8 and -1 give identity',
            prewarped(8, 48000.0, 1000.0, 1.0) == [1.0, 0, 0, 0, 0]
            and prewarped(-1, 48000.0, 1000.0, 1.0) == [1.0, 0, 0, 0, 0])

    hp = prewarped(HIGHPASS2, 48000.0, 100.0, 0.7071067811865475)
    t.near('HighPass2 100 Hz: |H| at cutoff', abs(response(hp, TWO_PI * 100 / 48000)),
           0.7071, 0.00005)
    u = math.sqrt(TWO_PI * 100)
    t.near('HighPass2 100 Hz: |H| at 3.99 Hz', abs(response(hp, u / 48000)), 0.001592, 0.0000005)

    for f, q in ((10000.0, 0.7071067811865475), (10000.0, 1.2), (35000.0, 0.7071067811865475),
                 (9354.143466934853, 1.2021), (2500.0, 1.4142135623730951)):
        lp = prewarped(LOWPASS2, 48000.0, f, q)
        dc = abs(response(lp, 0.0))
        x = ((0.7071067811865476 * 48000.0) / f) ** 2
        g = 2.0 / math.sqrt((48000.0 / (f * q)) ** 2 + (2.0 - x) ** 2)
        t.check('LowPass2 f %.0f Q %.4g: DC gain 1, Nyquist gain G' % (f, q),
                abs(dc - 1.0) < 1e-9 and abs(abs(response(lp, PI)) - g) < 1e-9)

    below = prewarped(LOWPASS2, 48000.0, 10000.0, 0.7071077811865476)
    above = prewarped(LOWPASS2, 48000.0, 10000.0, 0.7071077811865477)
    diff = max(abs(a - b) for a, b in zip(below, above))
    t.check('LowPass2 branch switch differs by about 1e-5', 1e-6 < diff < 1e-4, '%.3g' % diff)


def self_test_hilbert(t):
    table = [
        (22050, 0.885370, 0.0946068, 17, 17, 8, 8, 9, False),
        (44100, 0.917524, 0.113301, 18, 19, 9, 10, 9, True),
        (48000, 0.920807, 0.115610, 18, 19, 9, 10, 9, True),
        (88200, 0.940954, 0.132257, 20, 21, 10, 10, 11, False),
        (96000, 0.943333, 0.134581, 20, 21, 10, 10, 11, False),
        (192000, 0.959591, 0.153565, 21, 21, 10, 10, 11, False),
    ]
    for fs, k, q, n, m, half, na, nb, flip in table:
        d = design_hilbert(float(fs))
        ok = (rel_close(d.k, k, 6) and rel_close(d.q, q, 6) and d.n == n and d.m == m
              and d.half == half and len(d.sections_a) == na and len(d.sections_b) == nb
              and d.flip == flip)
        t.check('Hilbert design at %d Hz: k, q, N, M, K, sections, flip' % fs, ok,
                'k %.6f q %.6g N %d M %d K %d A %d B %d flip %s' % (
                    d.k, d.q, d.n, d.m, d.half, len(d.sections_a), len(d.sections_b), d.flip))

    d = design_hilbert(44100.0)
    t.check('Hilbert 44.1 kHz alpha', rel_close(d.alpha, -0.875787204464), '%.12g' % d.alpha)
    want_a = {1: 0.234229838724, 3: 0.614803316035, 5: 0.833512887472, 7: 0.937623382196,
              9: 0.989691341214, 2: 0.44419592677, 4: 0.742830080392, 6: 0.895543120682,
              8: 0.967061958891}
    t.check('Hilbert 44.1 kHz values a for l = 1..9',
            all(rel_close(d.a_values[l], a) for l, a in want_a.items()))
    want_ca = (-0.807127959842, -0.921072399898, -0.565434879165, -0.968899369452,
               -0.156559901926, -0.988046202497, 0.345759785795, -0.995745579632,
               0.854873108625, -0.999314069295)
    want_cb = (-0.875787204464, -0.706393107862, -0.950297387663, -0.380487450799,
               -0.980646705512, 0.091591993783, -0.99272832868, 0.596335073465,
               -0.997784808883)
    t.check('Hilbert 44.1 kHz path A coefficients',
            all(rel_close(s[0], c) and s[1] == 1.0 and rel_close(s[2], c)
                for s, c in zip(d.sections_a, want_ca)))
    first = d.sections_b[0]
    t.check('Hilbert 44.1 kHz path B coefficients, first stored negated',
            rel_close(first[0], 0.875787204464) and first[1] == -1.0
            and rel_close(first[2], -0.875787204464)
            and all(rel_close(s[0], c) and rel_close(s[2], c)
                    for s, c in zip(d.sections_b[1:], want_cb[1:])))

    for fs, bound in ((44100.0, 0.0074), (48000.0, 0.0081), (192000.0, 0.0123)):
        d = design_hilbert(fs)
        worst = 0.0
        lo, hi = 20.0, 0.4 * fs
        steps = 4000
        for i in range(steps + 1):
            f = lo * (hi / lo) ** (i / steps)
            diff = _phase_lead_degrees(d, TWO_PI * f / fs)
            worst = max(worst, abs(diff - 90.0))
        # The stated bound is rounded to 2 significant digits.
        t.check('Hilbert at %.0f Hz: A leads B by 90 deg within %.4f deg, 20 Hz..0.4 fs'
                % (fs, bound), worst <= bound + 0.00005, 'worst %.5f deg' % worst)

    d = design_hilbert(44100.0)
    at5 = _phase_lead_degrees(d, TWO_PI * 5.0 / 44100.0)
    at49 = _phase_lead_degrees(d, TWO_PI * 0.49)
    t.check('Hilbert 44.1 kHz drift: about 111 deg at 5 Hz, 34 deg at 0.49 fs',
            abs(at5 - 111.0) < 1.0 and abs(at49 - 34.0) < 1.0, '%.2f, %.2f' % (at5, at49))
    mags = [abs(chain_response(p, TWO_PI * f / 44100.0))
            for p in (d.sections_a, d.sections_b) for f in (5.0, 1000.0, 21000.0)]
    t.check('Hilbert paths have unit magnitude', all(abs(m - 1.0) < 1e-12 for m in mags))

    # A 1 kHz sine of amplitude 0.5 at 44.1 kHz, after half a second.
    sa = [0.0] * len(d.sections_a)
    sb = [0.0] * len(d.sections_b)
    lo, hi = 1.0, 0.0
    for n in range(44100):
        x = 0.5 * math.sin(TWO_PI * 1000.0 * n / 44100.0)
        a = allpass_chain(d.sections_a, sa, x)
        b = allpass_chain(d.sections_b, sb, x)
        if n >= 22050:
            env = 0.5 * math.sqrt(a * a + b * b)
            lo, hi = min(lo, env), max(hi, env)
    t.check('Hilbert envelope of a 0.5 sine at 1 kHz stays in [0.249992, 0.250008]',
            lo >= 0.249992 and hi <= 0.250008, '%.7f..%.7f' % (lo, hi))


def _phase_lead_degrees(d, omega):
    ha = chain_response(d.sections_a, omega)
    hb = chain_response(d.sections_b, omega)
    return math.degrees(cmath.phase(ha / hb)) % 360.0


def _set_and_reset(dsp, **slots):
    """Set targets directly, then a same-format prepare starts every slot there."""
    names = {'power': POWER, 'invert': INVERT, 'link': LINK, 'listen': LISTEN,
             'ext': EXT_SC, 'threshold': THRESHOLD, 'slope': SLOPE, 'knee': KNEE,
             'makeup': MAKEUP, 'mix': MIX}
    for name, value in slots.items():
        dsp.targets[names[name]] = value
    dsp.prepare(dsp.sample_rate, dsp.block_size, dsp.num_inputs, dsp.num_outputs)


def self_test_signal_path(t):
    t.near('soft knee at threshold: 3 ln 2', gain_db_from_over(0.0, 0.0, 1.0), 2.079, 0.0005)
    t.near('soft knee at -12 dB: 0.0544', gain_db_from_over(-12.0, 0.0, 1.0), 0.0544, 0.00005)
    t.check('soft knee within 0.11 dB of hard from 10 dB away',
            abs(gain_db_from_over(10.0, 0.0, 1.0) - 10.0) < 0.11
            and abs(gain_db_from_over(-10.0, 0.0, 1.0)) < 0.11)

    # Hard knee 2:1 at -20 dB, Peak detector, filters off, constant 0.5.
    dsp = CompressorModel()
    dsp.prepare(48000.0, 512, 2, 2)
    dsp.parameter_changed(6, 1.0)
    _set_and_reset(dsp, knee=1.0, slope=-0.5, threshold=-20.0)
    buf = [[0.5] * 48000, [0.5] * 48000]
    dsp.process(buf, 48000)
    over = 20.0 * math.log10(dsp.envelope[0]) + 20.0
    t.near('hard knee 2:1, -20 dB, Peak, 0.5: over 13.9794 dB', over, 13.9794, 0.00005)
    t.near('... gain 0.4472136', dsp.min_gain, 0.4472136, 0.00000005)
    t.near('... output 0.2236068', buf[0][-1], 0.2236068, 0.00000005)
    t.near('... gainDb -6.9897', gain_db_from_over(over, 1.0, -0.5), -6.9897, 0.00005)
    t.near('soft knee 2:1 with input at threshold: gainDb -1.0397',
           gain_db_from_over(20.0 * math.log10(0.1) + 20.0, 0.0, -0.5), -1.0397, 0.00005)

    dsp = CompressorModel()
    dsp.prepare(48000.0, 512, 2, 2)
    dsp.parameter_changed(6, 1.0)
    _set_and_reset(dsp, knee=0.0, slope=-0.5, threshold=-20.0)
    buf = [[0.1] * 48000, [0.1] * 48000]
    dsp.process(buf, 48000)
    t.near('... and through the signal path', 20.0 * math.log10(dsp.min_gain), -1.0397, 0.00005)

    # Silence: exact unity gain, GR needle at rest.
    dsp = CompressorModel()
    dsp.prepare(48000.0, 512, 2, 2)
    buf = [[0.0] * 1000, [0.0] * 1000]
    dsp.process(buf, 1000)
    t.check('silence: gain exactly 1 and GR needle stays at 0.71',
            dsp.min_gain == 1.0 and dsp.meter_value == 0.71 and buf[0] == [0.0] * 1000)

    # Needle in "In" mode.
    for peak, want in ((0.19952623, 0.71), (0.2810, 1.0)):
        dsp = CompressorModel()
        dsp.prepare(48000.0, 512, 2, 2)
        dsp.parameter_changed(17, 0.0)
        buf = [[peak] * 96000, [peak] * 96000]
        dsp.process(buf, 96000)
        t.near('In needle for a peak of %g settles at %g' % (peak, want),
               dsp.meter_value, want, 0.0005)

    # Mix 0 with power 1, and power 0 with anything, pass the input untouched.
    inputs = scenario_inputs()
    for label, slots in (('mix 0, power 1', dict(mix=0.0, power=1.0, makeup=3.0, knee=1.0,
                                                  threshold=-30.0, slope=-0.9)),
                         ('power 0', dict(power=0.0, mix=0.7, listen=1.0, makeup=5.0,
                                          threshold=-30.0, slope=-0.9))):
        dsp = CompressorModel()
        dsp.prepare(48000.0, 512, 4, 2)
        _set_and_reset(dsp, **slots)
        buf = [list(c) for c in inputs]
        dsp.process(buf, NUM_FRAMES)
        t.check('%s: output equals input exactly' % label,
                buf[0] == inputs[0] and buf[1] == inputs[1])

    # Listen at 1 sends the side chain (here the external one, unfiltered),
    # exact only up to the rounding of y + (f - y).
    dsp = CompressorModel()
    dsp.prepare(48000.0, 512, 4, 2)
    _set_and_reset(dsp, listen=1.0, ext=1.0, makeup=5.0, threshold=-30.0)
    buf = [list(c) for c in inputs]
    dsp.process(buf, NUM_FRAMES)
    worst = max(abs(buf[c][n] - inputs[c + 2][n]) for c in range(2) for n in range(NUM_FRAMES))
    t.check('listen 1, Ext SC on: output is side-chain inputs 2 and 3 up to rounding',
            worst < 1e-15, 'worst %.3g' % worst)

    # Parameter mapping.
    dsp = CompressorModel()
    dsp.prepare(48000.0, 512, 2, 2)
    t.near('Ratio 0.25 gives 6:1', ratio_from_position(0.25), 6.0, 1e-12)
    t.check('Ratio positions k/6 give the table exactly',
            [ratio_from_position(k / 6.0) for k in range(7)] == list(COMPRATIOS))
    dsp.parameter_changed(13, 0.5)
    t.near('Ratio 0.5 gives slope -0.9', dsp.targets[SLOPE], -0.9, 1e-12)
    dsp.parameter_changed(13, 1.0)
    t.near('Ratio 1 gives slope -0.99', dsp.targets[SLOPE], -0.99, 1e-12)
    dsp.parameter_changed(15, 1.0)
    t.near('MkUp Gain 1 gives 63.0957', dsp.targets[MAKEUP], 63.0957, 0.00005)
    dsp.parameter_changed(12, 0.0)
    t.check('Threshold 0 gives -48 dB', dsp.targets[THRESHOLD] == -48.0)
    dsp.parameter_changed(1, 0.00001)
    t.check('SC Low Freq 0.00001 is still off', dsp.targets[LOWCUT:LOWCUT + 5] == [1.0, 0, 0, 0, 0])
    t.near('SC Low Freq 0.0000101 is 20.0008 Hz',
           math.exp(3.912023005428146 * f32(0.0000101) + 2.995732273553991), 20.0008, 0.00005)
    dsp.parameter_changed(10, 0.0)
    t.near('Attack 0 gives 0.5 ms', dsp.envelope_coeffs[0], one_pole(0.0005 * 48000.0), 1e-12)
    dsp.parameter_changed(11, 1.0)
    t.near('Release 1 gives 1.5 s', dsp.envelope_coeffs[1], one_pole(1.5 * 48000.0), 1e-12)


def self_test():
    t = Checks()
    self_test_filters(t)
    self_test_hilbert(t)
    self_test_signal_path(t)
    print('%d passed, %d failed' % (t.passed, t.failed))
    return 1 if t.failed else 0


def main(argv):
    if '--self-test' in argv[1:]:
        return self_test()
    write_header(sys.stdout)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
