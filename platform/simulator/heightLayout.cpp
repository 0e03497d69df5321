/*
 * Converts between an array of 32- or 64-bit elements and separate runs of 16-bit words, one run
 * per word position, with the lowest word in plane 0. splitPlanes spreads the elements out and
 * joinPlanes puts them together again. Both go through the data once, front to back: 16 elements
 * at a time with AVX2 where it is used, then 8 at a time with SSE2, then singly, each stage
 * starting at the index the one before returned. Builds without SSE2 use the single-element loops
 * alone, with the same result.
 */
#include "platform/simulator/heightLayout.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

// Each vector way of moving elements takes them from `first` on, as many whole vectors as there
// are, and returns where it stopped: the widest vectors the processor has go first, then SSE2's;
// one element at a time, the portable way, finishes what the vectors leave.
namespace {

using std::size_t;

// Elements before first are taken as done already. For 0x12345678, k = 0 stores 0x5678 in
// planes[0][j] and k = 1 stores 0x1234 in planes[1][j]; the cast drops the bits above each word.
template <typename Element>
void splitEach(const PlaneRuns<Element> &planes, const Element *elements, size_t first,
               size_t count)
{
    for (size_t j = first; j < count; ++j) {
        for (size_t k = 0; k < heightPlanes<Element>; ++k)
            planes[k][j] = ViUInt16(elements[j] >> (16 * k));
    }
}

template <typename Element>
void joinEach(Element *elements, const ConstPlaneRuns<Element> &planes, size_t first, size_t count)
{
    for (size_t j = first; j < count; ++j) {
        Element element = 0;
        // The cast to Element comes before the shift because a ViUInt16 would be promoted to int,
        // too narrow for the shifts of 32 and 48 that 64-bit elements need.
        for (size_t k = 0; k < heightPlanes<Element>; ++k)
            element |= Element(planes[k][j]) << (16 * k);
        elements[j] = element;
    }
}

#if defined(__SSE2__)

// The interleaving is a transposition of 16-bit words, made of unpack shuffles, which the
// compiler does not find by itself. The AVX2 kernels run the same shuffles on both 128-bit lanes
// at once, each lane holding the words of its own eight elements.

__m128i load(const void *at)
{
    // The unaligned forms of load and store let the runs begin at any address.
    return _mm_loadu_si128(static_cast<const __m128i *>(at));
}

void store(void *at, __m128i words)
{
    _mm_storeu_si128(static_cast<__m128i *>(at), words);
}

// Three rounds of unpacking sort 8 elements. With 0 to 3 in v0 and 4 to 7 in v1, t0 holds the low
// words of 0 and 4, their high words, then the same for 1 and 5. u0 holds the low words of 0, 2, 4
// and 6, then their high words, and u1 those of the odd elements; the last round merges the two.
size_t splitSse2(const PlaneRuns<ViUInt32> &planes, const ViUInt32 *elements, size_t first,
                 size_t count)
{
    ViUInt16 *const p0 = planes[0], *const p1 = planes[1];
    size_t j = first;
    // Written as j + 8 <= count because count - 8 would wrap round for a small unsigned count. A
    // remainder of fewer than 8 is left to the caller.
    for (; j + 8 <= count; j += 8) {
        const __m128i v0 = load(elements + j), v1 = load(elements + j + 4);
        const __m128i t0 = _mm_unpacklo_epi16(v0, v1), t1 = _mm_unpackhi_epi16(v0, v1);
        const __m128i u0 = _mm_unpacklo_epi16(t0, t1), u1 = _mm_unpackhi_epi16(t0, t1);
        store(p0 + j, _mm_unpacklo_epi16(u0, u1));
        store(p1 + j, _mm_unpackhi_epi16(u0, u1));
    }
    return j;
}

size_t joinSse2(ViUInt32 *elements, const ConstPlaneRuns<ViUInt32> &planes, size_t first,
                size_t count)
{
    const ViUInt16 *const p0 = planes[0], *const p1 = planes[1];
    size_t j = first;
    for (; j + 8 <= count; j += 8) {
        const __m128i low = load(p0 + j), high = load(p1 + j);
        // One round is enough to join: it gives low 0, high 0, low 1, high 1 and so on, which is
        // how little-endian 32-bit elements lie in memory.
        store(elements + j, _mm_unpacklo_epi16(low, high));
        store(elements + j + 4, _mm_unpackhi_epi16(low, high));
    }
    return j;
}

size_t splitSse2(const PlaneRuns<ViUInt64> &planes, const ViUInt64 *elements, size_t first,
                 size_t count)
{
    ViUInt16 *const p0 = planes[0], *const p1 = planes[1], *const p2 = planes[2],
                    *const p3 = planes[3];
    size_t j = first;
    for (; j + 8 <= count; j += 8) {
        const ViUInt64 *e = elements + j;
        const __m128i v0 = load(e), v1 = load(e + 2), v2 = load(e + 4), v3 = load(e + 6);
        // Word k of elements 0 and 2 beside that of 1 and 3, then of 0 to 3 in a row; 4 to 7 alike.
        const __m128i t0 = _mm_unpacklo_epi16(v0, v1), t1 = _mm_unpackhi_epi16(v0, v1);
        const __m128i t2 = _mm_unpacklo_epi16(v2, v3), t3 = _mm_unpackhi_epi16(v2, v3);
        const __m128i u0 = _mm_unpacklo_epi16(t0, t1), u1 = _mm_unpackhi_epi16(t0, t1);
        const __m128i u2 = _mm_unpacklo_epi16(t2, t3), u3 = _mm_unpackhi_epi16(t2, t3);
        // u0 holds word 0 of elements 0 to 3 and then their word 1, and u2 the same for 4 to 7, so
        // the lower halves make plane 0 and the upper halves plane 1. u1 and u3 do so for words 2
        // and 3.
        store(p0 + j, _mm_unpacklo_epi64(u0, u2));
        store(p1 + j, _mm_unpackhi_epi64(u0, u2));
        store(p2 + j, _mm_unpacklo_epi64(u1, u3));
        store(p3 + j, _mm_unpackhi_epi64(u1, u3));
    }
    return j;
}

size_t joinSse2(ViUInt64 *elements, const ConstPlaneRuns<ViUInt64> &planes, size_t first,
                size_t count)
{
    const ViUInt16 *const p0 = planes[0], *const p1 = planes[1], *const p2 = planes[2],
                          *const p3 = planes[3];
    size_t j = first;
    for (; j + 8 <= count; j += 8) {
        const __m128i w0 = load(p0 + j), w1 = load(p1 + j), w2 = load(p2 + j), w3 = load(p3 + j);
        // Words 0 and 1, and 2 and 3, of each element side by side, then both pairs joined.
        const __m128i low0 = _mm_unpacklo_epi16(w0, w1), low1 = _mm_unpackhi_epi16(w0, w1);
        const __m128i high0 = _mm_unpacklo_epi16(w2, w3), high1 = _mm_unpackhi_epi16(w2, w3);
        ViUInt64 *e = elements + j;
        // low0 has words 0 and 1 of elements 0 to 3 and high0 their words 2 and 3, so interleaving
        // 32-bit pairs completes elements 0 and 1 here, and 2 and 3 in the next store.
        store(e, _mm_unpacklo_epi32(low0, high0));
        store(e + 2, _mm_unpackhi_epi32(low0, high0));
        store(e + 4, _mm_unpacklo_epi32(low1, high1));
        store(e + 6, _mm_unpackhi_epi32(low1, high1));
    }
    return j;
}

// Lets one function use AVX2 without building the whole file for it. Functions so marked may run
// only after hasAvx2() has said yes, as a processor without AVX2 faults on their instructions.
#define HX_AVX2 __attribute__((target("avx2")))

bool hasAvx2()
{
#if defined(_WIN32)
    // MinGW's gcc cannot align 32-byte vectors on the stack there; SSE2 is enough.
    return false;
#else
    static const bool has = [] {
        // Needed ahead of __builtin_cpu_supports in case the first call comes before the runtime's
        // own constructors have run.
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
#endif
}

HX_AVX2 __m256i load256(const void *at)
{
    return _mm256_loadu_si256(static_cast<const __m256i *>(at));
}

HX_AVX2 void store256(void *at, __m256i words)
{
    _mm256_storeu_si256(static_cast<__m256i *>(at), words);
}

// A vector whose low lane comes from `low` and high lane from `high`, and the reverse.
HX_AVX2 __m256i loadLanes(const void *low, const void *high)
{
    // The cast leaves the upper lane undefined; the insert then fills it.
    return _mm256_inserti128_si256(_mm256_castsi128_si256(load(low)), load(high), 1);
}

HX_AVX2 void storeLanes(void *low, void *high, __m256i words)
{
    store(low, _mm256_castsi256_si128(words));
    store(high, _mm256_extracti128_si256(words, 1));
}

HX_AVX2 size_t splitAvx2(const PlaneRuns<ViUInt32> &planes, const ViUInt32 *elements, size_t first,
                         size_t count)
{
    ViUInt16 *const p0 = planes[0], *const p1 = planes[1];
    size_t j = first;
    for (; j + 16 <= count; j += 16) {
        const ViUInt32 *e = elements + j;
        // Each vector takes its lanes from 8 elements apart, so the low lane sorts elements 0 to 7
        // and the high lane 8 to 15. These unpacks never cross lanes, so plain consecutive loads
        // would leave the planes out of order.
        const __m256i v0 = loadLanes(e, e + 8), v1 = loadLanes(e + 4, e + 12);
        const __m256i t0 = _mm256_unpacklo_epi16(v0, v1), t1 = _mm256_unpackhi_epi16(v0, v1);
        const __m256i u0 = _mm256_unpacklo_epi16(t0, t1), u1 = _mm256_unpackhi_epi16(t0, t1);
        store256(p0 + j, _mm256_unpacklo_epi16(u0, u1));
        store256(p1 + j, _mm256_unpackhi_epi16(u0, u1));
    }
    return j;
}

HX_AVX2 size_t joinAvx2(ViUInt32 *elements, const ConstPlaneRuns<ViUInt32> &planes, size_t first,
                        size_t count)
{
    const ViUInt16 *const p0 = planes[0], *const p1 = planes[1];
    size_t j = first;
    for (; j + 16 <= count; j += 16) {
        const __m256i low = load256(p0 + j), high = load256(p1 + j);
        ViUInt32 *e = elements + j;
        // Within the lanes, unpacklo yields elements 0 to 3 and 8 to 11, which is why its halves
        // are stored 8 elements apart.
        storeLanes(e, e + 8, _mm256_unpacklo_epi16(low, high));
        storeLanes(e + 4, e + 12, _mm256_unpackhi_epi16(low, high));
    }
    return j;
}

HX_AVX2 size_t splitAvx2(const PlaneRuns<ViUInt64> &planes, const ViUInt64 *elements, size_t first,
                         size_t count)
{
    ViUInt16 *const p0 = planes[0], *const p1 = planes[1], *const p2 = planes[2],
                    *const p3 = planes[3];
    size_t j = first;
    for (; j + 16 <= count; j += 16) {
        const ViUInt64 *e = elements + j;
        const __m256i v0 = loadLanes(e, e + 8), v1 = loadLanes(e + 2, e + 10);
        const __m256i v2 = loadLanes(e + 4, e + 12), v3 = loadLanes(e + 6, e + 14);
        const __m256i t0 = _mm256_unpacklo_epi16(v0, v1), t1 = _mm256_unpackhi_epi16(v0, v1);
        const __m256i t2 = _mm256_unpacklo_epi16(v2, v3), t3 = _mm256_unpackhi_epi16(v2, v3);
        const __m256i u0 = _mm256_unpacklo_epi16(t0, t1), u1 = _mm256_unpackhi_epi16(t0, t1);
        const __m256i u2 = _mm256_unpacklo_epi16(t2, t3), u3 = _mm256_unpackhi_epi16(t2, t3);
        store256(p0 + j, _mm256_unpacklo_epi64(u0, u2));
        store256(p1 + j, _mm256_unpackhi_epi64(u0, u2));
        store256(p2 + j, _mm256_unpacklo_epi64(u1, u3));
        store256(p3 + j, _mm256_unpackhi_epi64(u1, u3));
    }
    return j;
}

HX_AVX2 size_t joinAvx2(ViUInt64 *elements, const ConstPlaneRuns<ViUInt64> &planes, size_t first,
                        size_t count)
{
    const ViUInt16 *const p0 = planes[0], *const p1 = planes[1], *const p2 = planes[2],
                          *const p3 = planes[3];
    size_t j = first;
    for (; j + 16 <= count; j += 16) {
        const __m256i w0 = load256(p0 + j), w1 = load256(p1 + j);
        const __m256i w2 = load256(p2 + j), w3 = load256(p3 + j);
        const __m256i low0 = _mm256_unpacklo_epi16(w0, w1), low1 = _mm256_unpackhi_epi16(w0, w1);
        const __m256i high0 = _mm256_unpacklo_epi16(w2, w3), high1 = _mm256_unpackhi_epi16(w2, w3);
        ViUInt64 *e = elements + j;
        // Each result holds 2 elements per lane, here 0 and 1 beside 8 and 9, hence the stores at
        // e and e + 8.
        storeLanes(e, e + 8, _mm256_unpacklo_epi32(low0, high0));
        storeLanes(e + 2, e + 10, _mm256_unpackhi_epi32(low0, high0));
        storeLanes(e + 4, e + 12, _mm256_unpacklo_epi32(low1, high1));
        storeLanes(e + 6, e + 14, _mm256_unpackhi_epi32(low1, high1));
    }
    return j;
}

template <typename Element>
size_t splitVectors(const PlaneRuns<Element> &planes, const Element *elements, size_t count)
{
    // With AVX2 and a count of 29, the first pass stops at 16, SSE2 carries on to 24 and the
    // caller's loop does the last 5. Without AVX2, SSE2 starts at 0 and also stops at 24.
    const size_t first = hasAvx2() ? splitAvx2(planes, elements, 0, count) : 0;
    return splitSse2(planes, elements, first, count);
}

template <typename Element>
size_t joinVectors(Element *elements, const ConstPlaneRuns<Element> &planes, size_t count)
{
    const size_t first = hasAvx2() ? joinAvx2(elements, planes, 0, count) : 0;
    return joinSse2(elements, planes, first, count);
}

#else

template <typename Element>
size_t splitVectors(const PlaneRuns<Element> &, const Element *, size_t)
{
    // 0 means that nothing was moved, so the single-element loop takes the whole run.
    return 0;
}

template <typename Element>
size_t joinVectors(Element *, const ConstPlaneRuns<Element> &, size_t)
{
    return 0;
}

#endif

} // namespace

template <typename Element>
void splitPlanes(const PlaneRuns<Element> &planes, const Element *elements, size_t count)
{
    // splitVectors runs as an argument, so the vector passes have ended before splitEach starts
    // from the index they return.
    splitEach(planes, elements, splitVectors(planes, elements, count), count);
}

template <typename Element>
void joinPlanes(Element *elements, const ConstPlaneRuns<Element> &planes, size_t count)
{
    joinEach(elements, planes, joinVectors(elements, planes, count), count);
}

// The template bodies stand in this source file, so other files can link only to the element types
// instantiated here. A further type needs its own lines, and with SSE2 its own kernels as well.
template void splitPlanes(const PlaneRuns<ViUInt32> &, const ViUInt32 *, size_t);
template void splitPlanes(const PlaneRuns<ViUInt64> &, const ViUInt64 *, size_t);
template void joinPlanes(ViUInt32 *, const ConstPlaneRuns<ViUInt32> &, size_t);
template void joinPlanes(ViUInt64 *, const ConstPlaneRuns<ViUInt64> &, size_t);
