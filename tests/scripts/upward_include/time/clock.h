#pragma once

#include "core/coin.h"
