/*
 * Defines the one caption string that the message box titles share.
 */
#include "framework/shell/modelCaption.h"

QString modelCaption;
