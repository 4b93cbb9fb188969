#pragma once

#include "core/value.h"
#include "time/clock.h"
#include "platform/log.h"
