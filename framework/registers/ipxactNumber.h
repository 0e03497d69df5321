#pragma once

#include <QStringView>
#include <QtGlobal>
#include <optional>

// A number as register descriptions write it: decimal (1000), C hexadecimal (0x3E8) or a Verilog
// literal with an optional width (16'h03E8, 'd1000, 4'b1010), underscores allowed between the
// digits of a Verilog literal. Nothing when the text is none of these, or the value needs more
// than 64 bits or than the literal's own width.
std::optional<quint64> ipxactNumber(QStringView text);
