/*
 * Tells which type viGetAttribute writes for an attribute, so that an untyped buffer is read at
 * the right width; unlisted attributes count as unsigned 32-bit.
 */
#include "framework/trace/visaAttributes.h"

visaValue visaAttributeKind(ViAttr attribute)
{
    switch (attribute) {
    case VI_ATTR_INTF_TYPE: return visaValue::interfaceType;
    case VI_ATTR_INTF_NUM:
    case VI_ATTR_SLOT:
    case VI_ATTR_VXI_LA: return visaValue::signed16;
    case VI_ATTR_USER_DATA: return visaValue::pointer;
    case VI_ATTR_RSRC_NAME:
    case VI_ATTR_TCPIP_ADDR:
    case VI_ATTR_TCPIP_HOSTNAME:
    case VI_ATTR_TCPIP_DEVICE_NAME: return visaValue::text;
    default: return visaValue::unsigned32;
    }
}
