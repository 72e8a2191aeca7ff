// Integrated loudness as ITU-R BS.1770-4 measures it, for the browser tests to read the
// page's own output: K-weighting (the recommendation's 48 kHz filters, derived for any
// rate from their analogue parameters, as libebur128 does), 400 ms blocks every 100 ms,
// the absolute gate at -70 LUFS and the relative one 10 LU down. Mono.
function biquads(rate) {
  const shelfK = Math.tan(Math.PI * 1681.974450955533 / rate), shelfQ = 0.7071752369554196;
  const vh = Math.pow(10, 3.999843853973347 / 20), vb = Math.pow(vh, 0.4996667741545416);
  const a0 = 1 + shelfK / shelfQ + shelfK * shelfK;
  const shelf = [(vh + vb * shelfK / shelfQ + shelfK * shelfK) / a0, 2 * (shelfK * shelfK - vh) / a0,
    (vh - vb * shelfK / shelfQ + shelfK * shelfK) / a0, 2 * (shelfK * shelfK - 1) / a0,
    (1 - shelfK / shelfQ + shelfK * shelfK) / a0];
  const k = Math.tan(Math.PI * 38.13547087602444 / rate), q = 0.5003270373238773, b0 = 1 + k / q + k * k;
  const high = [1, -2, 1, 2 * (k * k - 1) / b0, (1 - k / q + k * k) / b0];
  return [shelf, high];
}

export function loudness(samples, rate) {
  let y = Float64Array.from(samples);
  for (const [b0, b1, b2, a1, a2] of biquads(rate)) {
    const x = y;
    y = new Float64Array(x.length);
    for (let i = 0; i < x.length; i++)
      y[i] = b0 * x[i] + b1 * (x[i - 1] || 0) + b2 * (x[i - 2] || 0) - a1 * (y[i - 1] || 0) - a2 * (y[i - 2] || 0);
  }
  const block = Math.floor(rate * 0.4), hop = Math.floor(rate / 10), powers = [];
  for (let start = 0; start + block <= y.length; start += hop) {
    let sum = 0;
    for (let i = start; i < start + block; i++) sum += y[i] * y[i];
    powers.push(sum / block);
  }
  const lufs = (p) => -0.691 + 10 * Math.log10(p);
  const gated = (gate) => {
    const kept = powers.filter((p) => p > 0 && lufs(p) > gate);
    return kept.length ? kept.reduce((a, b) => a + b, 0) / kept.length : 0;
  };
  const ungated = gated(-70);
  return ungated ? lufs(gated(lufs(ungated) - 10)) : -70;
}
