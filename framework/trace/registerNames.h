#pragma once

#include <QtGlobal>
#include <functional>
#include <string>

// The names the trace writes beside the register addresses of a card slot's calls
// ("readReg16(card 1, 0x0010 CTRL)"): one namer per slot, installed by whoever knows the card's
// register description. A namer answers Latin-1, empty for an address without a name; it is
// called from the trace file's thread too, so it must be safe to call from any thread.
using registerNamer = std::function<std::string(quint32 address)>;

// Replaces the slot's namer; `owner` is who may remove it again.
void installRegisterNamer(int card, const void *owner, registerNamer namer);
// Removes the slot's namer if `owner` installed it.
void removeRegisterNamer(int card, const void *owner);
// The name of the slot's register at the address; empty without one.
std::string registerName(int card, quint32 address);
