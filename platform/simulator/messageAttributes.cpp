/*
 * Reads and writes the termination character, its enable flag and the send-END flag in a session's
 * settings. Each function answers a status for these three attributes and nullopt for others, so a
 * caller can tell "not handled here" from a refusal and try elsewhere.
 */
#include "platform/simulator/messageAttributes.h"

#include <cstring>

namespace {

// T fixes how many bytes are written through the untyped pointer, so callers name the attribute's
// VISA type explicitly. memcpy also spares the caller's buffer any alignment demand.
template <typename T>
ViStatus store(void *value, T attribute)
{
    std::memcpy(value, &attribute, sizeof attribute);
    return VI_SUCCESS;
}

ViStatus setFlag(bool *flag, ViAttrState state)
{
    // Only the two exact values are taken; a state such as 2 is refused and the flag keeps its
    // former value.
    if (state != VI_TRUE && state != VI_FALSE)
        return VI_ERROR_NSUP_ATTR_STATE;
    *flag = state == VI_TRUE;
    return VI_SUCCESS;
}

} // namespace

std::optional<ViStatus> getMessageAttribute(const simMessageSettings &settings, ViAttr attribute,
                                            void *value)
{
    switch (attribute) {
    case VI_ATTR_TERMCHAR: return store<ViUInt8>(value, settings.termChar);
    case VI_ATTR_TERMCHAR_EN:
        return store<ViBoolean>(value, settings.termCharEnabled ? VI_TRUE : VI_FALSE);
    case VI_ATTR_SEND_END_EN: return store<ViBoolean>(value, settings.sendEnd ? VI_TRUE : VI_FALSE);
    default: return std::nullopt;
    }
}

std::optional<ViStatus> setMessageAttribute(simMessageSettings &settings, ViAttr attribute,
                                            ViAttrState state)
{
    switch (attribute) {
    case VI_ATTR_TERMCHAR:
        // Checked before narrowing, since 0x10A would otherwise be stored as 0x0A, a different
        // character.
        if (state > 0xFF)
            return VI_ERROR_NSUP_ATTR_STATE;
        settings.termChar = ViUInt8(state);
        return VI_SUCCESS;
    case VI_ATTR_TERMCHAR_EN: return setFlag(&settings.termCharEnabled, state);
    case VI_ATTR_SEND_END_EN: return setFlag(&settings.sendEnd, state);
    default: return std::nullopt;
    }
}
