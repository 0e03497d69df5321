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
#define VI_ERROR_BERR ((ViStatus)0xBFFF0038)
#define VI_ERROR_INV_SPACE ((ViStatus)0xBFFF004E)
#define VI_ERROR_INV_OFFSET ((ViStatus)0xBFFF0051)
#define VI_ERROR_WINDOW_NMAPPED ((ViStatus)0xBFFF0057)
#define VI_ERROR_NSUP_ALIGN_OFFSET ((ViStatus)0xBFFF0070)
#define VI_ERROR_NSUP_WIDTH ((ViStatus)0xBFFF0076)
#define VI_ERROR_INV_SIZE ((ViStatus)0xBFFF007B)
#define VI_ERROR_WINDOW_MAPPED ((ViStatus)0xBFFF0080)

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

// The resource template: what every resource session, the resource manager's too, answers.
// Versions are written 0xMMMmmmss: major, minor and sub-minor number.
typedef ViUInt32 ViVersion;
#define VI_ATTR_RSRC_IMPL_VERSION ((ViAttr)0x3FFF0003)
#define VI_ATTR_RSRC_SPEC_VERSION ((ViAttr)0x3FFF0170)
#define VI_ATTR_RSRC_MANF_NAME ((ViAttr)0xBFFF0174)
#define VI_ATTR_RSRC_MANF_ID ((ViAttr)0x3FFF0175)

// More attributes of INSTR resources; the bench keeps most at their defaults.
#define VI_ATTR_INTF_INST_NAME ((ViAttr)0xBFFF00E9)
#define VI_ATTR_4882_COMPLIANT ((ViAttr)0x3FFF019F)
#define VI_ATTR_IO_PROT ((ViAttr)0x3FFF001C)
#define VI_ATTR_SUPPRESS_END_EN ((ViAttr)0x3FFF0036)
#define VI_ATTR_FILE_APPEND_EN ((ViAttr)0x3FFF0192)
#define VI_ATTR_RD_BUF_OPER_MODE ((ViAttr)0x3FFF002A)
#define VI_ATTR_RD_BUF_SIZE ((ViAttr)0x3FFF002B)
#define VI_ATTR_WR_BUF_OPER_MODE ((ViAttr)0x3FFF002D)
#define VI_ATTR_WR_BUF_SIZE ((ViAttr)0x3FFF002E)
#define VI_ATTR_DMA_ALLOW_EN ((ViAttr)0x3FFF001E)
#define VI_ATTR_MANF_NAME ((ViAttr)0xBFFF0072)
#define VI_ATTR_MODEL_NAME ((ViAttr)0xBFFF0077)
#define VI_ATTR_CMDR_LA ((ViAttr)0x3FFF006B)
#define VI_ATTR_MAINFRAME_LA ((ViAttr)0x3FFF0070)
#define VI_ATTR_IMMEDIATE_SERV ((ViAttr)0x3FFF0100)
#define VI_ATTR_FDC_CHNL ((ViAttr)0x3FFF000D)
#define VI_ATTR_FDC_MODE ((ViAttr)0x3FFF000F)
#define VI_ATTR_FDC_USE_PAIR ((ViAttr)0x3FFF0013)
#define VI_ATTR_VXI_TRIG_SUPPORT ((ViAttr)0x3FFF0194)
#define VI_ATTR_VXI_TRIG_DIR ((ViAttr)0x3FFF4044)
#define VI_ATTR_VXI_TRIG_LINES_EN ((ViAttr)0x3FFF4043)

#define VI_PROT_NORMAL 1
#define VI_FDC_NORMAL 1
#define VI_FLUSH_ON_ACCESS 1
#define VI_FLUSH_WHEN_FULL 2
#define VI_FLUSH_DISABLE 3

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
// The text for a status on any open object ("VI_ERROR_TMO: ..."), cut to VI_FIND_BUFLEN
// characters with the terminator; VI_WARN_UNKNOWN_STATUS, with a text naming the value, for a
// status the library does not know.
ViStatus viStatusDesc(ViObject object, ViStatus status, ViChar description[VI_FIND_BUFLEN]);
ViStatus viDiscardEvents(ViSession session, ViEventType eventType, ViUInt16 mechanism);

// Register access: the carriers' memory map (see the README).
// Bus addresses and sizes are 64-bit, as the standard has them on 64-bit platforms.
typedef ViUInt64 ViBusAddress;
typedef ViUInt64 ViBusSize;
typedef ViUInt64 ViBusAddress64;

#define VI_LOCAL_SPACE 0
#define VI_A16_SPACE 1
#define VI_A24_SPACE 2
#define VI_A32_SPACE 3
#define VI_A64_SPACE 4

#define VI_NMAPPED 1
#define VI_USE_OPERS 2
#define VI_DEREF_ADDR 3
#define VI_BIG_ENDIAN 0
#define VI_LITTLE_ENDIAN 1
#define VI_DATA_PRIV 0
#define VI_VXI_CLASS_REGISTER 3

#define VI_ATTR_DEST_ACCESS_PRIV ((ViAttr)0x3FFF0039)
#define VI_ATTR_DEST_BYTE_ORDER ((ViAttr)0x3FFF003A)
#define VI_ATTR_SRC_ACCESS_PRIV ((ViAttr)0x3FFF003C)
#define VI_ATTR_SRC_BYTE_ORDER ((ViAttr)0x3FFF003D)
#define VI_ATTR_SRC_INCREMENT ((ViAttr)0x3FFF0040)
#define VI_ATTR_DEST_INCREMENT ((ViAttr)0x3FFF0041)
#define VI_ATTR_WIN_ACCESS_PRIV ((ViAttr)0x3FFF0045)
#define VI_ATTR_WIN_BYTE_ORDER ((ViAttr)0x3FFF0047)
#define VI_ATTR_WIN_BASE_ADDR_32 ((ViAttr)0x3FFF0098)
#define VI_ATTR_WIN_SIZE_32 ((ViAttr)0x3FFF009A)
#define VI_ATTR_WIN_BASE_ADDR_64 ((ViAttr)0x3FFF009B)
#define VI_ATTR_WIN_SIZE_64 ((ViAttr)0x3FFF009C)
#define VI_ATTR_MEM_BASE_32 ((ViAttr)0x3FFF00AD)
#define VI_ATTR_WIN_ACCESS ((ViAttr)0x3FFF00C3)
#define VI_ATTR_MEM_BASE_64 ((ViAttr)0x3FFF00D0)
#define VI_ATTR_MEM_SIZE_64 ((ViAttr)0x3FFF00D1)
#define VI_ATTR_MANF_ID ((ViAttr)0x3FFF00D9)
#define VI_ATTR_MEM_SIZE_32 ((ViAttr)0x3FFF00DD)
#define VI_ATTR_MEM_SPACE ((ViAttr)0x3FFF00DE)
#define VI_ATTR_MODEL_CODE ((ViAttr)0x3FFF00DF)
#define VI_ATTR_VXI_DEV_CLASS ((ViAttr)0x3FFF006C)

// viIn/viOut: one value at an offset of a space; viMoveIn/viMoveOut: `length` values from
// consecutive offsets (VI_ATTR_SRC_INCREMENT / VI_ATTR_DEST_INCREMENT 1) or all from one
// (increment 0, a FIFO port). viMapAddress maps one window per session; its address is for
// viPeek/viPoke only (VI_ATTR_WIN_ACCESS is VI_USE_OPERS). viPeek answers all ones where the
// access fails.
#define HX_VISA_REGISTER_WIDTH(bits) \
    ViStatus viIn##bits(ViSession session, ViUInt16 space, ViBusAddress offset, \
                        ViUInt##bits *value); \
    ViStatus viOut##bits(ViSession session, ViUInt16 space, ViBusAddress offset, \
                         ViUInt##bits value); \
    ViStatus viMoveIn##bits(ViSession session, ViUInt16 space, ViBusAddress offset, \
                            ViBusSize length, ViUInt##bits *buffer); \
    ViStatus viMoveOut##bits(ViSession session, ViUInt16 space, ViBusAddress offset, \
                             ViBusSize length, const ViUInt##bits *buffer); \
    void viPeek##bits(ViSession session, ViAddr address, ViUInt##bits *value); \
    void viPoke##bits(ViSession session, ViAddr address, ViUInt##bits value);
HX_VISA_REGISTER_WIDTH(8)
HX_VISA_REGISTER_WIDTH(16)
HX_VISA_REGISTER_WIDTH(32)
HX_VISA_REGISTER_WIDTH(64)
#undef HX_VISA_REGISTER_WIDTH
ViStatus viMapAddress(ViSession session, ViUInt16 space, ViBusAddress offset, ViBusSize size,
                      ViBoolean access, ViAddr suggested, ViAddr *address);
ViStatus viUnmapAddress(ViSession session);

// Events: the carriers' interrupts and trigger lines.
typedef ViObject ViEvent;
typedef ViUInt32 ViEventFilter;
typedef ViStatus (*ViHndlr)(ViSession session, ViEventType eventType, ViEvent context,
                            ViAddr userHandle);

#define VI_EVENT_TRIG ((ViEventType)0xBFFF200A)
#define VI_EVENT_VXI_SIGP ((ViEventType)0x3FFF2020)
#define VI_ANY_HNDLR ((ViHndlr)0)

#define VI_ATTR_MAX_QUEUE_LENGTH ((ViAttr)0x3FFF0005)
#define VI_ATTR_EVENT_TYPE ((ViAttr)0x3FFF4010)
#define VI_ATTR_SIGP_STATUS_ID ((ViAttr)0x3FFF4011)
#define VI_ATTR_RECV_TRIG_ID ((ViAttr)0x3FFF4012)

#define VI_SUCCESS_EVENT_EN ((ViStatus)0x3FFF0002)
#define VI_WARN_QUEUE_OVERFLOW ((ViStatus)0x3FFF000C)
#define VI_SUCCESS_QUEUE_NEMPTY ((ViStatus)0x3FFF0080)
#define VI_ERROR_HNDLR_NINSTALLED ((ViStatus)0xBFFF0028)
#define VI_ERROR_INV_HNDLR_REF ((ViStatus)0xBFFF0029)
#define VI_ERROR_INV_CONTEXT ((ViStatus)0xBFFF002A)
#define VI_ERROR_NENABLED ((ViStatus)0xBFFF002F)

// A handler is called on the simulator's interrupt thread, one event at a time; it may call back
// into the library.
ViStatus viInstallHandler(ViSession session, ViEventType eventType, ViHndlr handler,
                          ViAddr userHandle);
ViStatus viUninstallHandler(ViSession session, ViEventType eventType, ViHndlr handler,
                            ViAddr userHandle);
ViStatus viEnableEvent(ViSession session, ViEventType eventType, ViUInt16 mechanism,
                       ViEventFilter context);
// Each output pointer may be null; without outContext the event's context is closed at once.
ViStatus viWaitOnEvent(ViSession session, ViEventType inEventType, ViUInt32 timeout,
                       ViEventType *outEventType, ViEvent *outContext);

// Locks, clearing and triggering.
typedef ViString ViKeyId;
typedef ViConstString ViConstKeyId;

#define VI_EXCLUSIVE_LOCK 1
#define VI_SHARED_LOCK 2

#define VI_TRIG_SW (-1)
#define VI_TRIG_TTL0 0
#define VI_TRIG_TTL7 7
#define VI_TRIG_ECL0 8
#define VI_TRIG_ECL1 9
#define VI_TRIG_PROT_DEFAULT 0
#define VI_TRIG_PROT_ON 1
#define VI_TRIG_PROT_OFF 2
#define VI_TRIG_PROT_SYNC 5

#define VI_ATTR_RSRC_LOCK_STATE ((ViAttr)0x3FFF0004)
#define VI_ATTR_TRIG_ID ((ViAttr)0x3FFF0177)

#define VI_SUCCESS_NESTED_SHARED ((ViStatus)0x3FFF0099)
#define VI_SUCCESS_NESTED_EXCLUSIVE ((ViStatus)0x3FFF009A)
#define VI_ERROR_INV_LOCK_TYPE ((ViStatus)0xBFFF0020)
#define VI_ERROR_INV_ACCESS_KEY ((ViStatus)0xBFFF0021)
#define VI_ERROR_INV_PROT ((ViStatus)0xBFFF0079)
#define VI_ERROR_SESN_NLOCKED ((ViStatus)0xBFFF009C)

// accessKey, for shared locks, holds VI_FIND_BUFLEN characters; exclusive locks take none.
ViStatus viLock(ViSession session, ViAccessMode lockType, ViUInt32 timeout,
                ViConstKeyId requestedKey, ViChar accessKey[VI_FIND_BUFLEN]);
ViStatus viUnlock(ViSession session);
ViStatus viClear(ViSession session);
ViStatus viAssertTrigger(ViSession session, ViUInt16 protocol);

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
