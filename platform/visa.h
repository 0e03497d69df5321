// The subset of the VISA I/O library that the front panels and the carrier drivers call, and the
// few functions more that the simulator answers for other VISA clients. Types, attribute ids and
// status values are those of the published VISA standard. C clients include it too.
#pragma once

#include <stdint.h>

typedef uint64_t ViUInt64;
typedef int64_t ViInt64;
typedef uint32_t ViUInt32;
typedef int32_t ViInt32;
typedef uint16_t ViUInt16;
typedef int16_t ViInt16;
typedef uint8_t ViUInt8;
typedef char ViChar;
typedef ViUInt16 ViBoolean;
typedef double ViReal64;
typedef ViChar *ViString;
typedef const ViChar *ViConstString;
typedef ViString ViRsrc;
typedef ViConstString ViConstRsrc;
typedef ViInt32 ViStatus;
typedef ViUInt32 ViObject;
typedef ViObject ViSession;
typedef ViObject ViFindList;
typedef ViUInt32 ViAttr;
typedef ViUInt64 ViAttrState;
typedef ViUInt32 ViAccessMode;
typedef ViUInt32 ViEventType;
typedef void *ViAddr;

#define VI_NULL 0
#define VI_TRUE 1
#define VI_FALSE 0
#define VI_NO_LOCK 0
#define VI_TMO_IMMEDIATE 0
#define VI_TMO_INFINITE 0xFFFFFFFFu
#define VI_FIND_BUFLEN 256

#define VI_SUCCESS ((ViStatus)0)
#define VI_SUCCESS_EVENT_DIS ((ViStatus)0x3FFF0003)
#define VI_SUCCESS_QUEUE_EMPTY ((ViStatus)0x3FFF0004)
#define VI_SUCCESS_MAX_CNT ((ViStatus)0x3FFF0006)
#define VI_WARN_NULL_OBJECT ((ViStatus)0x3FFF0082)
#define VI_WARN_UNKNOWN_STATUS ((ViStatus)0x3FFF0085)
// Warnings of instrument drivers' init, in the instrument-driver range of the status space.
#define VI_WARN_NSUP_ID_QUERY ((ViStatus)0x3FFC0101)
#define VI_WARN_NSUP_RESET ((ViStatus)0x3FFC0102)

#define VI_ERROR_SYSTEM_ERROR ((ViStatus)0xBFFF0000)
#define VI_ERROR_INV_OBJECT ((ViStatus)0xBFFF000E)
#define VI_ERROR_INV_SESSION VI_ERROR_INV_OBJECT
#define VI_ERROR_RSRC_LOCKED ((ViStatus)0xBFFF000F)
#define VI_ERROR_INV_EXPR ((ViStatus)0xBFFF0010)
#define VI_ERROR_RSRC_NFOUND ((ViStatus)0xBFFF0011)
#define VI_ERROR_INV_RSRC_NAME ((ViStatus)0xBFFF0012)
#define VI_ERROR_INV_ACC_MODE ((ViStatus)0xBFFF0013)
#define VI_ERROR_TMO ((ViStatus)0xBFFF0015)
#define VI_ERROR_NSUP_ATTR ((ViStatus)0xBFFF001D)
#define VI_ERROR_NSUP_ATTR_STATE ((ViStatus)0xBFFF001E)
#define VI_ERROR_ATTR_READONLY ((ViStatus)0xBFFF001F)
#define VI_ERROR_INV_EVENT ((ViStatus)0xBFFF0026)
#define VI_ERROR_INV_MECH ((ViStatus)0xBFFF0027)
#define VI_ERROR_ALLOC ((ViStatus)0xBFFF003C)
#define VI_ERROR_NSUP_OPER ((ViStatus)0xBFFF0067)
#define VI_ERROR_RSRC_BUSY ((ViStatus)0xBFFF0072)
#define VI_ERROR_INV_PARAMETER ((ViStatus)0xBFFF0078)
#define VI_ERROR_LIBRARY_NFOUND ((ViStatus)0xBFFF009E)
#define VI_ERROR_CONN_LOST ((ViStatus)0xBFFF00A6)

#define VI_ATTR_RSRC_CLASS ((ViAttr)0xBFFF0001)
#define VI_ATTR_RSRC_NAME ((ViAttr)0xBFFF0002)
#define VI_ATTR_USER_DATA ((ViAttr)0x3FFF000A)
#define VI_ATTR_TMO_VALUE ((ViAttr)0x3FFF001A)
#define VI_ATTR_VXI_LA ((ViAttr)0x3FFF00D5)
#define VI_ATTR_SLOT ((ViAttr)0x3FFF00E8)
#define VI_ATTR_INTF_TYPE ((ViAttr)0x3FFF0171)
#define VI_ATTR_INTF_NUM ((ViAttr)0x3FFF0176)
#define VI_ATTR_TCPIP_ADDR ((ViAttr)0xBFFF0195)
#define VI_ATTR_TCPIP_HOSTNAME ((ViAttr)0xBFFF0196)
#define VI_ATTR_TCPIP_DEVICE_NAME ((ViAttr)0xBFFF0199)

#define VI_INTF_GPIB 1
#define VI_INTF_VXI 2
#define VI_INTF_GPIB_VXI 3
#define VI_INTF_ASRL 4
#define VI_INTF_PXI 5
#define VI_INTF_TCPIP 6
#define VI_INTF_USB 7

#define VI_ALL_ENABLED_EVENTS ((ViEventType)0x3FFF7FFF)
#define VI_QUEUE 1
#define VI_HNDLR 2
#define VI_SUSPEND_HNDLR 4
#define VI_ALL_MECH 0xFFFF

#ifdef __cplusplus
extern "C" {
#endif
ViStatus viOpenDefaultRM(ViSession *resourceManager);
ViStatus viFindRsrc(ViSession resourceManager, ViConstString expression, ViFindList *findList,
                    ViUInt32 *count, ViChar description[VI_FIND_BUFLEN]);
ViStatus viFindNext(ViFindList findList, ViChar description[VI_FIND_BUFLEN]);
ViStatus viOpen(ViSession resourceManager, ViConstRsrc name, ViAccessMode mode, ViUInt32 timeout,
                ViSession *session);
ViStatus viClose(ViObject object);
// attrValue must hold the attribute's type: 16-bit for INTF_TYPE, INTF_NUM, SLOT and VXI_LA, a
// pointer for USER_DATA, 256 characters for text attributes, 32-bit otherwise.
ViStatus viGetAttribute(ViObject object, ViAttr attribute, void *attrValue);
ViStatus viSetAttribute(ViObject object, ViAttr attribute, ViAttrState attrState);

// Not called by the panels. Each output pointer may be null; each text buffer holds
// VI_FIND_BUFLEN characters.
ViStatus viParseRsrc(ViSession resourceManager, ViConstRsrc name, ViUInt16 *interfaceType,
                     ViUInt16 *interfaceNumber);
ViStatus viParseRsrcEx(ViSession resourceManager, ViConstRsrc name, ViUInt16 *interfaceType,
                       ViUInt16 *interfaceNumber, ViChar resourceClass[VI_FIND_BUFLEN],
                       ViChar expandedName[VI_FIND_BUFLEN], ViChar alias[VI_FIND_BUFLEN]);
ViStatus viDisableEvent(ViSession session, ViEventType eventType, ViUInt16 mechanism);
ViStatus viDiscardEvents(ViSession session, ViEventType eventType, ViUInt16 mechanism);

// Register access: the carriers' memory map (see the README).

// Events: the carriers' interrupts and trigger lines.

// Locks, clearing and triggering.

// Messages: the LXI carrier's IEEE 488.2 commands.
typedef ViUInt8 *ViBuf;
typedef const ViUInt8 *ViConstBuf;

#define VI_SUCCESS_TERM_CHAR ((ViStatus)0x3FFF0005)
#define VI_ERROR_ABORT ((ViStatus)0xBFFF0030)
#define VI_ERROR_INV_MASK ((ViStatus)0xBFFF003D)
#define VI_ERROR_USER_BUF ((ViStatus)0xBFFF0071)

#define VI_ATTR_SEND_END_EN ((ViAttr)0x3FFF0016)
#define VI_ATTR_TERMCHAR ((ViAttr)0x3FFF0018)
#define VI_ATTR_TERMCHAR_EN ((ViAttr)0x3FFF0038)

#define VI_READ_BUF 1
#define VI_WRITE_BUF 2
#define VI_READ_BUF_DISCARD 4
#define VI_WRITE_BUF_DISCARD 8
#define VI_IO_IN_BUF 16
#define VI_IO_OUT_BUF 32
#define VI_IO_IN_BUF_DISCARD 64
#define VI_IO_OUT_BUF_DISCARD 128

// Answered by the LXI carrier only; other resources answer VI_ERROR_NSUP_OPER, except viFlush,
// which finds nothing to flush there. returnCount may be null.
ViStatus viWrite(ViSession session, ViConstBuf buffer, ViUInt32 count, ViUInt32 *returnCount);
ViStatus viRead(ViSession session, ViBuf buffer, ViUInt32 count, ViUInt32 *returnCount);
ViStatus viReadSTB(ViSession session, ViUInt16 *status);
ViStatus viFlush(ViSession session, ViUInt16 mask);

#ifdef __cplusplus
}
#endif
