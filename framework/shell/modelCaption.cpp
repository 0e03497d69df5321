#include "modelCaption.h"

QString modelCaption;
