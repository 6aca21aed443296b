/*
 * Turns parameter values into display texts and back by setting them on a private effect and
 * reading its display. Both public calls take the lock, then let prepare make the effect if needed
 * and load the caller's values, and only then try out values of the one parameter. Text to value
 * has no formula to invert, so it tries every step of a stepped parameter, and for others scans
 * the range and narrows down by halving. The trial values stay in the effect, which does no harm
 * because the next prepare sets the current ones again.
 */
#include "formats/clap/clap_value_texts.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// The display is searched at this many evenly spaced values, then refined between the two
// around the text's number.
constexpr int kSearchPoints = 256;
// An upper limit: the halving also stops once no float lies between the two ends.
constexpr int kRefinements = 40;

std::string trimmed(const char* text) {
    while (*text == ' ' || *text == '\t') ++text;
    std::string out = text;
    while (!out.empty() && (out.back() == ' ' || out.back() == '\t')) out.pop_back();
    return out;
}

// Compares without regard to case. The casts matter because std::tolower is undefined for negative
// char values.
bool sameLetters(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The whole text as a number, blanks around it allowed.
bool wholeNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // Nothing was converted, as with a text of letters only.
    if (end == text.c_str()) return false;
    while (*end == ' ') ++end;
    // Anything left after the number refuses the text, so "12 dB" fails while its label is still
    // on. Texts strtod reads as infinity or NaN are refused too.
    return *end == 0 && std::isfinite(out);
}

}  // namespace

// Called with the lock held. An effect that was not made properly is dropped again, so the next
// call makes a new attempt.
bool ClapValueTexts::prepare(const float* current, int count, int index) {
    if (!effect) {
        effect.reset(new (std::nothrow) EffectInstance(record, 44100.0, 512));
        if (effect && !effect->made()) effect.reset();
    }
    if (!effect || index < 0 || index >= effect->parameterCount()) return false;
    // Goes by the smaller of the two counts, so neither the caller's array nor the effect is
    // overrun.
    for (int i = 0; i < count && i < effect->parameterCount(); ++i)
        effect->setParameter(i, current[i]);
    return true;
}

// Needs a successful prepare before it. Display "50.00000" and label "%" give "50.00000 %"; an
// empty label adds no blank.
std::string ClapValueTexts::shown(int index, float value) {
    effect->setParameter(index, value);
    char display[64], label[64];
    effect->parameterDisplay(index, display);
    effect->parameterLabel(index, label);
    std::string text = display;
    if (*label) text += std::string(" ") + label;
    return text;
}

bool ClapValueTexts::number(int index, float value, double& out) {
    effect->setParameter(index, value);
    char display[64];
    effect->parameterDisplay(index, display);
    return wholeNumber(trimmed(display), out);
}

bool ClapValueTexts::text(const float* current, int count, int index, float value, char* out,
                          std::size_t capacity) {
    std::lock_guard<std::mutex> guard(lock);
    if (!out || capacity == 0 || !prepare(current, count, index)) return false;
    const std::string text = shown(index, value);
    // The end mark needs room as well: a text of 10 characters takes a capacity of 11. A text that
    // is too long is refused, not cut.
    if (text.size() >= capacity) return false;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

bool ClapValueTexts::value(const float* current, int count, int index, const char* given,
                           float& value) {
    std::lock_guard<std::mutex> guard(lock);
    if (!given || !prepare(current, count, index)) return false;
    const ParameterNaming& parameter = effect->description().parameters[index];
    std::string text = trimmed(given);
    // Step names are compared before the label is taken off, so a name that happens to end in the
    // label's letters still matches whole.
    if (parameter.kind == ParameterKind::stepped) {
        for (int step = 0; step < parameter.steps; ++step)
            if (parameter.stepNames && sameLetters(text, parameter.stepNames[step])) {
                value = static_cast<float>(step);
                return true;
            }
    }
    // The label may follow the number.
    char label[64];
    effect->parameterLabel(index, label);
    const std::size_t labelLength = std::strlen(label);
    // With label "%", "50 %" becomes "50". A text that is nothing but the label is left as it is
    // and then fails as a number.
    if (labelLength && text.size() > labelLength &&
        sameLetters(text.substr(text.size() - labelLength), label))
        text = trimmed(text.substr(0, text.size() - labelLength).c_str());
    double wanted;
    if (!wholeNumber(text, wanted)) return false;

    if (parameter.kind == ParameterKind::stepped) {
        // Steps that show no number are passed over. On a tie the lower step stays, as only a
        // smaller distance replaces it.
        double bestDistance = INFINITY, shownNumber;
        for (int step = 0; step < parameter.steps; ++step)
            if (number(index, static_cast<float>(step), shownNumber) &&
                std::fabs(shownNumber - wanted) < bestDistance) {
                bestDistance = std::fabs(shownNumber - wanted);
                value = static_cast<float>(step);
            }
        return bestDistance < INFINITY;
    }

    // The display rises or falls with the value: find the neighbouring points whose numbers
    // lie on either side of the wanted one, then halve the gap between them.
    const float top = parameterMaximum(parameter);
    // A negative low means that no pair of points around the wanted number has been found yet.
    float best = 0.0f, low = -1.0f, high = -1.0f;
    double bestDistance = INFINITY, previous = 0.0;
    bool previousKnown = false;
    // Both ends are included, which makes 257 points; point 128 is half of top.
    for (int point = 0; point <= kSearchPoints; ++point) {
        const float at = top * static_cast<float>(point) / kSearchPoints;
        double shownNumber;
        if (!number(index, at, shownNumber)) {
            // A gap in the numbers parts its neighbours, so the points before and after it are
            // never taken as a pair.
            previousKnown = false;
            continue;
        }
        // The nearest point is kept in any case: a number beyond the displayed range gets the
        // value whose display comes closest.
        if (std::fabs(shownNumber - wanted) < bestDistance) {
            bestDistance = std::fabs(shownNumber - wanted);
            best = at;
        }
        // The product is negative when the wanted number lies between the two: for 40, 60 and
        // wanted 50 it is -10 times 10. Zero means one of them hits it exactly. Only the first
        // such pair is kept.
        if (previousKnown && low < 0.0f && (previous - wanted) * (shownNumber - wanted) <= 0.0) {
            low = top * static_cast<float>(point - 1) / kSearchPoints;
            high = at;
        }
        previous = shownNumber;
        previousKnown = true;
    }
    if (bestDistance == INFINITY) return false;
    if (low >= 0.0f) {
        double lowNumber;
        number(index, low, lowNumber);
        const bool rising = lowNumber <= wanted;
        for (int step = 0; step < kRefinements; ++step) {
            const float middle = 0.5f * (low + high);
            double shownNumber;
            if (middle <= low || middle >= high || !number(index, middle, shownNumber)) break;
            // Displays are rounded, so the last middle need not be the nearest; the best one seen
            // is what counts.
            if (std::fabs(shownNumber - wanted) < bestDistance) {
                bestDistance = std::fabs(shownNumber - wanted);
                best = middle;
            }
            // Keeps the wanted number between the ends in either direction. If low shows 60, high
            // 40 and 50 is wanted, a middle showing 55 is still on low's side and replaces low.
            if ((shownNumber <= wanted) == rising)
                low = middle;
            else
                high = middle;
        }
    }
    value = best;
    return true;
}

// Waits for a running conversion through the lock. A conversion asked for later makes a new
// effect.
void ClapValueTexts::release() {
    std::lock_guard<std::mutex> guard(lock);
    effect.reset();
}
