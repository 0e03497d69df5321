/*
 * Turns status codes into readable text from one constant table that holds both VISA's codes and
 * the drivers' own. statusMessage() looks a code up and composes its text; writeStatusMessage()
 * puts that text into a caller's buffer or, for a code without a row, a text that shows the
 * number. An empty string is how the first tells the second that a code is unknown, so no
 * description in the table may be empty.
 */
#include "platform/simulator/statusMessages.h"

#include <cinttypes>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/facts/statusNames.h"
#include "platform/hx4400_64.h"
#include "platform/hx8800_64.h"
#include "platform/simulator/textBuffers.h"

namespace {

// A row pairs a status with its sentence alone; the status's name is not part of it, since
// statusMessage() adds that where it is wanted.
struct StatusText
{
    ViStatus status;
    // Must not be null: it is turned into a std::string without a check.
    const char *description;
};

// Searched from the top, so if two rows had the same value the first would win; otherwise the
// order has no effect. A status without a row is answered as unknown even if statusName() has a
// name for it, so a new status needs a row here too.
const StatusText statusTexts[] = {
    {VI_SUCCESS, "The operation completed successfully."},
    {VI_SUCCESS_EVENT_DIS, "The event is already disabled."},
    {VI_SUCCESS_QUEUE_EMPTY, "The event queue was already empty."},
    {VI_SUCCESS_TERM_CHAR, "The read ended at the termination character."},
    {VI_SUCCESS_MAX_CNT, "The transfer ended after the requested count."},
    {VI_WARN_NSUP_ID_QUERY, "Identification query is not supported."},
    {VI_WARN_NSUP_RESET, "Reset is not supported."},
    {VI_WARN_NULL_OBJECT, "The object reference is null."},
    {VI_WARN_UNKNOWN_STATUS, "The status code is not known."},
    {VI_ERROR_SYSTEM_ERROR, "Unknown system error."},
    {VI_ERROR_INV_OBJECT, "The given session or object reference is not valid."},
    {VI_ERROR_RSRC_LOCKED, "The resource is locked by another session."},
    {VI_ERROR_INV_EXPR, "The search expression is not valid."},
    {VI_ERROR_RSRC_NFOUND, "No resource matches the given name or expression."},
    {VI_ERROR_INV_RSRC_NAME, "The resource name is not valid."},
    {VI_ERROR_INV_ACC_MODE, "The access mode is not valid."},
    {VI_ERROR_TMO, "The operation did not complete before the timeout."},
    {VI_ERROR_NSUP_ATTR, "The attribute is not supported by this resource."},
    {VI_ERROR_NSUP_ATTR_STATE, "The attribute value is not supported."},
    {VI_ERROR_ATTR_READONLY, "The attribute is read-only."},
    {VI_ERROR_INV_EVENT, "The event type is not valid for this session."},
    {VI_ERROR_INV_MECH, "The event mechanism is not valid."},
    {VI_ERROR_ABORT, "The session was closed during the transfer."},
    {VI_ERROR_INV_MASK, "The mask does not name a valid operation."},
    {VI_ERROR_ALLOC, "Not enough memory for the operation."},
    {VI_ERROR_NSUP_OPER, "The operation is not supported by this session."},
    {VI_ERROR_USER_BUF, "The buffer given cannot be accessed for the count given."},
    {VI_ERROR_RSRC_BUSY, "The resource is valid but cannot be accessed now; it is busy."},
    {VI_ERROR_INV_PARAMETER, "A parameter is not valid."},
    {VI_ERROR_CONN_LOST, "The connection to the resource was lost."},
    {VI_ERROR_LIBRARY_NFOUND, "A library the operation needs could not be found."},
    {VI_SUCCESS_EVENT_EN, "The event is already enabled for at least one of the mechanisms."},
    {VI_SUCCESS_QUEUE_NEMPTY, "The event queue still holds events."},
    {VI_SUCCESS_NESTED_SHARED,
     "The shared lock is granted; the session now holds it more than once."},
    {VI_SUCCESS_NESTED_EXCLUSIVE,
     "The exclusive lock is granted; the session now holds it more than once."},
    {VI_WARN_QUEUE_OVERFLOW, "The event queue overflowed; events after it filled were not queued."},
    {VI_ERROR_INV_LOCK_TYPE, "The lock type is not valid."},
    {VI_ERROR_INV_ACCESS_KEY, "The access key does not name the lock held on the resource."},
    {VI_ERROR_HNDLR_NINSTALLED, "No handler is installed for the event type."},
    {VI_ERROR_INV_HNDLR_REF, "The handler reference is not valid or was not installed."},
    {VI_ERROR_INV_CONTEXT, "The event context is not valid."},
    {VI_ERROR_NENABLED, "The event is not enabled for the mechanism."},
    {VI_ERROR_BERR, "A bus error occurred during the transfer."},
    {VI_ERROR_INV_SPACE, "The address space is not valid."},
    {VI_ERROR_INV_OFFSET, "The offset is not valid for the address space."},
    {VI_ERROR_WINDOW_NMAPPED, "No window is mapped for the session."},
    {VI_ERROR_NSUP_ALIGN_OFFSET, "The offset is not aligned to the access width."},
    {VI_ERROR_NSUP_WIDTH, "The access width is not supported."},
    {VI_ERROR_INV_PROT, "The protocol is not valid."},
    {VI_ERROR_INV_SIZE, "The size is not valid."},
    {VI_ERROR_WINDOW_MAPPED, "The session already has a window mapped."},
    {VI_ERROR_SESN_NLOCKED, "The session does not hold a lock on the resource."},
    {hx_ERROR_NOT_A_CARRIER, "The resource is not a Tessaro function card carrier."},
    {hx_ERROR_INVALID_CARD, "The card number or card mask names a slot the carrier does not have."},
    {hx_ERROR_NO_CARD, "No function card is installed in the addressed slot."},
    {hx_ERROR_INVALID_LAYOUT, "The layout must be 0 (width) or 1 (height)."},
    {hx_ERROR_INVALID_GROUP, "The trigger group does not offer this operation."},
    {hx_ERROR_INVALID_LINE, "The trigger group has no such line."},
    {hx_ERROR_INVALID_ROUTE, "The destination group cannot be fed from the source group."},
    {hx_ERROR_INVALID_ACTION, "The trigger action must be 0 (deassert), 1 (assert) or 2 (pulse)."},
    {hx_ERROR_INVALID_REFERENCE, "The carrier cannot set its reference to this voltage."},
    {hx_ERROR_INVALID_IRQ_LINE, "The VXI interrupt line must be 0 (none) or 1 to 7."},
    {hx_ERROR_INVALID_RESET_MODE, "The function card reset mode is not supported."},
    {hx_ERROR_INVALID_HANDLE, "The instrument handle belongs to no open carrier session."},
    {hx_ERROR_NOT_INTERRUPT_LINE, "The line cannot raise interrupts."},
    {hx_WARN_FIFO_UNDERFLOW,
     "The FIFO held fewer elements than requested; the rest of the buffer is unchanged."},
    {hx_WARN_FIFO_OVERFLOW, "The FIFO is full; not all elements were written."},
    {hx_WARN_NO_HANDLER, "No interrupt handler was installed for this line."},
    {hx_WARN_ROUTE_NOT_CONNECTED, "The route was not connected."},
    {hx8800_ERROR_NOT_LXI_CARRIER, "The carrier is not a Tessaro 8800 LXI carrier."},
};

} // namespace

// Takes the sentence from the table and the name from statusName(), two separate sources that can
// differ in what they cover: a row whose status has no name still gives its sentence.
std::string statusMessage(ViStatus status)
{
    for (const StatusText &known : statusTexts) {
        if (known.status != status)
            continue;
        // VISA's texts begin with the status's name, as its viStatusDesc writes them; the
        // drivers' own do not.
        const char *name = statusName(status);
        // The null test has to come first, as a string_view cannot be made from a null pointer.
        // With the name "VI_ERROR_TMO" the result is "VI_ERROR_TMO: The operation did not complete
        // before the timeout."
        if (name && std::string_view(name).starts_with("VI_"))
            return std::string(name) + ": " + known.description;
        // Reached for a name with another prefix, such as "hx_", and for a status that has no
        // name.
        return known.description;
    }
    return {};
}

// Past the argument check, the buffer gets a terminated text whether or not the status is known,
// so a caller may print it after either answer.
ViStatus writeStatusMessage(ViStatus status, ViChar *buffer, int size)
{
    // Size 0 has to stop here because copyText() works with size - 1, which would wrap around to a
    // huge length; a negative size would turn huge in the cast to size_t below. A size of 1 is
    // accepted and gives just the terminator.
    if (!buffer || size <= 0)
        return VI_ERROR_INV_PARAMETER;
    const std::string text = statusMessage(status);
    if (!text.empty()) {
        copyText(text, buffer, std::size_t(size));
        return VI_SUCCESS;
    }
    // The longest text is 26 characters, 17 up to and including "0x", 8 digits and the full stop,
    // so 27 bytes with the terminator fit.
    char unknown[32];
    // ViStatus is signed, and the cast keeps its bit pattern for the unsigned format: -1 is
    // written as 0xFFFFFFFF.
    std::snprintf(unknown, sizeof unknown, "Unknown status 0x%08" PRIX32 ".",
                  std::uint32_t(status));
    // Goes through copyText() as well, so a small buffer cuts this text in the same way as a known
    // one.
    copyText(unknown, buffer, std::size_t(size));
    return VI_WARN_UNKNOWN_STATUS;
}
