#include "framework/registers/registerAccessText.h"

QString accessName(registerAccess access)
{
    switch (access) {
    case registerAccess::readWrite: return QStringLiteral("read-write");
    case registerAccess::readOnly: return QStringLiteral("read-only");
    case registerAccess::writeOnly: return QStringLiteral("write-only");
    case registerAccess::readWriteOnce: return QStringLiteral("read-writeOnce");
    case registerAccess::writeOnce: return QStringLiteral("writeOnce");
    }
    return {};
}

QString modifiedWriteName(modifiedWriteValue value)
{
    switch (value) {
    case modifiedWriteValue::none: return {};
    case modifiedWriteValue::oneToClear: return QStringLiteral("oneToClear");
    case modifiedWriteValue::oneToSet: return QStringLiteral("oneToSet");
    case modifiedWriteValue::oneToToggle: return QStringLiteral("oneToToggle");
    case modifiedWriteValue::zeroToClear: return QStringLiteral("zeroToClear");
    case modifiedWriteValue::zeroToSet: return QStringLiteral("zeroToSet");
    case modifiedWriteValue::zeroToToggle: return QStringLiteral("zeroToToggle");
    case modifiedWriteValue::clear: return QStringLiteral("clear");
    case modifiedWriteValue::set: return QStringLiteral("set");
    case modifiedWriteValue::modify: return QStringLiteral("modify");
    }
    return {};
}

QString readActionName(readActionValue value)
{
    switch (value) {
    case readActionValue::none: return {};
    case readActionValue::clear: return QStringLiteral("clear");
    case readActionValue::set: return QStringLiteral("set");
    case readActionValue::modify: return QStringLiteral("modify");
    }
    return {};
}
