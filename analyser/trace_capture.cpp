#include "analyser/trace_capture.h"

#include <emmintrin.h>

#include <cmath>

#include "dsp/simd_dispatch.h"
#include "frame/formatters.h"

#if KIV_SIMD_AVX2
#include <immintrin.h>
#endif

namespace {

// Points are computed a few at a time, the x (or the y) coordinates of all of them in the
// double lanes of one register: two in SSE2, which every target has, four with AVX2. Held
// to the picture and truncated, as traceCoordinate does; min and max give their second
// operand for a NaN, which is then masked to 0.

inline __m128i pairCoordinates(__m128d pixels, double lowest, double highest) {
    const __m128d held = _mm_max_pd(_mm_min_pd(pixels, _mm_set1_pd(highest)), _mm_set1_pd(lowest));
    return _mm_cvttpd_epi32(_mm_and_pd(held, _mm_cmpord_pd(pixels, pixels)));
}

inline __m128d pairOf(const float* samples, int32_t first, int32_t stride) {
    return _mm_cvtps_pd(
        _mm_unpacklo_ps(_mm_load_ss(samples + first), _mm_load_ss(samples + first + stride)));
}

// Two points from their x and y lanes interleaved (x0, y0, x1, y1), each in one store.
inline void storePoints(TracePoint& first, TracePoint& second, __m128i xy) {
#if defined(__x86_64__)
    first.setPacked(static_cast<uint64_t>(_mm_cvtsi128_si64(xy)));
    second.setPacked(static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(xy, xy))));
#else
    alignas(16) uint64_t lanes[2];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), xy);
    first.setPacked(lanes[0]);
    second.setPacked(lanes[1]);
#endif
}

void captureBase(TracePoint* points, const float* left, const float* right, TraceLayout layout,
                 double scale) {
    const __m128d pairScale = _mm_set1_pd(scale), negatedScale = _mm_set1_pd(-scale);
    const int32_t stride = layout.step + 1;
    for (int32_t k = 0; k + 2 <= layout.count; k += 2) {
        const int32_t f = layout.step + k * stride;
        const __m128d l = pairOf(left, f, stride), r = pairOf(right, f, stride);
        // -(l + r) x scale is (l + r) x -scale: negating is exact, rounding symmetric.
        const __m128i x =
            pairCoordinates(_mm_mul_pd(_mm_sub_pd(r, l), pairScale), kTraceLeft, kTraceRight);
        const __m128i y =
            pairCoordinates(_mm_mul_pd(_mm_add_pd(l, r), negatedScale), kTraceTop, kTraceBottom);
        TracePoint* pair = points + kTracePoints - 2 - k;  // the second point, then the first
        storePoints(pair[1], pair[0], _mm_unpacklo_epi32(x, y));
    }
}

#if KIV_SIMD_AVX2
KIV_TARGET_AVX2 inline __m128i quadCoordinates(__m256d pixels, double lowest, double highest) {
    const __m256d held =
        _mm256_max_pd(_mm256_min_pd(pixels, _mm256_set1_pd(highest)), _mm256_set1_pd(lowest));
    return _mm256_cvttpd_epi32(_mm256_and_pd(held, _mm256_cmp_pd(pixels, pixels, _CMP_ORD_Q)));
}

// Blocks of up to 193 frames take every frame: their samples are loaded as they lie.
KIV_TARGET_AVX2 inline __m256d quadOf(const float* samples, int32_t first, int32_t stride) {
    const float* s = samples + first;
    if (stride == 1) return _mm256_cvtps_pd(_mm_loadu_ps(s));
    return _mm256_cvtps_pd(_mm_setr_ps(s[0], s[stride], s[2 * stride], s[3 * stride]));
}

// Four points from their samples in double lanes, lane i holding point n_i of a group
// whose point n goes to first[-n] (points fill the buffer from its end down).
template <int n0, int n1, int n2, int n3>
KIV_TARGET_AVX2 inline void storeQuad(TracePoint* first, __m256d l, __m256d r, __m256d scale,
                                      __m256d negatedScale) {
    const __m128i x =
        quadCoordinates(_mm256_mul_pd(_mm256_sub_pd(r, l), scale), kTraceLeft, kTraceRight);
    const __m128i y =
        quadCoordinates(_mm256_mul_pd(_mm256_add_pd(l, r), negatedScale), kTraceTop, kTraceBottom);
    storePoints(first[-n0], first[-n1], _mm_unpacklo_epi32(x, y));
    storePoints(first[-n2], first[-n3], _mm_unpackhi_epi32(x, y));
}

// Blocks of 454 to 583 frames, 512 among them, take the last of every four frames: eight
// points from four vectors of eight frames, picked by three shuffles rather than loaded one
// by one. The low half holds points 0, 2, 4 and 6, the high half 1, 3, 5 and 7.
KIV_TARGET_AVX2 inline __m256 everyFourth(const float* s) {
    const __m256 ab = _mm256_shuffle_ps(_mm256_loadu_ps(s), _mm256_loadu_ps(s + 8), 0xFF);
    const __m256 cd = _mm256_shuffle_ps(_mm256_loadu_ps(s + 16), _mm256_loadu_ps(s + 24), 0xFF);
    return _mm256_shuffle_ps(ab, cd, 0x88);
}

KIV_TARGET_AVX2 void captureAvx2(TracePoint* points, const float* left, const float* right,
                                 TraceLayout layout, double scale) {
    const __m256d quadScale = _mm256_set1_pd(scale), negatedScale = _mm256_set1_pd(-scale);
    const int32_t stride = layout.step + 1;
    int32_t k = 0;
    if (stride == 4) {
        for (; k + 8 <= layout.count; k += 8) {
            const __m256 l = everyFourth(left + 4 * k), r = everyFourth(right + 4 * k);
            TracePoint* first = points + kTracePoints - 1 - k;
            storeQuad<0, 2, 4, 6>(first, _mm256_cvtps_pd(_mm256_castps256_ps128(l)),
                                  _mm256_cvtps_pd(_mm256_castps256_ps128(r)), quadScale,
                                  negatedScale);
            storeQuad<1, 3, 5, 7>(first, _mm256_cvtps_pd(_mm256_extractf128_ps(l, 1)),
                                  _mm256_cvtps_pd(_mm256_extractf128_ps(r, 1)), quadScale,
                                  negatedScale);
        }
    }
    for (; k + 4 <= layout.count; k += 4) {
        const int32_t f = layout.step + k * stride;
        storeQuad<0, 1, 2, 3>(points + kTracePoints - 1 - k, quadOf(left, f, stride),
                              quadOf(right, f, stride), quadScale, negatedScale);
    }
}
#endif

}  // namespace

int32_t traceStep(VstInt32 frames) {
    return truncateToInt((static_cast<double>(frames) + 1.0) / 130.0 - 0.5);
}

TraceLayout traceLayoutFor(VstInt32 frames) {
    TraceLayout layout;
    layout.frames = frames;
    layout.step = traceStep(frames);
    if (frames > 0) {
        const int32_t count = frames / (layout.step + 1);
        layout.count = count < kTracePoints ? count : kTracePoints;
    }
    return layout;
}

float traceScale(float levelGain) {
    return static_cast<float>(62.0 * levelGain * 0.5);
}

int32_t traceCoordinate(double pixels, int32_t lowest, int32_t highest) {
    if (std::isnan(pixels)) return 0;
    if (pixels <= lowest) return lowest;
    if (pixels >= highest) return highest;
    return static_cast<int32_t>(pixels);
}

void captureTrace(TracePoint* points, const float* left, const float* right,
                  const TraceLayout& layout, float levelGain) {
    const double scale = traceScale(levelGain);
    int32_t lanes = 2;
#if KIV_SIMD_AVX2
    if (simdLevel() == SimdLevel::kAvx2) lanes = 4;
#endif
    if (lanes == 4) {
#if KIV_SIMD_AVX2
        captureAvx2(points, left, right, layout, scale);
#endif
    } else {
        captureBase(points, left, right, layout, scale);
    }
    // The points after the last full register, one by one.
    const int32_t stride = layout.step + 1;
    for (int32_t k = layout.count - layout.count % lanes; k < layout.count; ++k) {
        const int32_t f = layout.step + k * stride;
        const double l = left[f], r = right[f];
        points[kTracePoints - 1 - k].set(
            traceCoordinate((r - l) * scale, kTraceLeft, kTraceRight),
            traceCoordinate(-(l + r) * scale, kTraceTop, kTraceBottom));
    }
}
