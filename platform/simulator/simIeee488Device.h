#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/simulator/simCarrier.h"
#include "platform/simulator/simErrorQueue.h"
#include "platform/visa.h"

// The IEEE 488.2 message exchange of an LXI carrier: its input buffer, its output queue of
// responses (each ending with END), the event status and enable registers and the error queue.
// It answers the common commands and SYST:ERR?; every other header goes to the error queue as
// -113,"Undefined header". Not locked itself: the bench calls it under its lock.
class simIeee488Device
{
public:
    explicit simIeee488Device(simCarrier &carrier) : d_carrier(carrier) { }

    // Bytes of program messages: a newline or END (with the last byte) ends one, and each ended
    // message is executed at once.
    void receive(std::string_view bytes, bool end);
    // The unread rest of the oldest response, empty when there is none.
    std::string_view response() const;
    void consume(std::size_t count);
    // Drops the rest of a response that a read has begun.
    void discardPartlyReadResponse();
    // A read that found nothing to answer.
    void reportUnterminatedQuery();
    ViUInt16 statusByte() const;

private:
    struct Command;
    static const Command commands[];

    void execute(std::string_view message);
    // One program message unit; a query adds its answer to `answers`.
    void executeUnit(std::string_view unit, std::string *answers);
    bool parameterFits(const Command &command, std::string_view parameter, ViUInt8 *value);
    void reportError(int code, const char *description);

    std::string identity() const;

    simCarrier &d_carrier;
    std::string d_input;
    std::deque<std::string> d_output;
    bool d_partlyRead = false;
    simErrorQueue d_errors;
    ViUInt8 d_eventStatus = 0;
    ViUInt8 d_eventEnable = 0;
    ViUInt8 d_serviceEnable = 0;
};
