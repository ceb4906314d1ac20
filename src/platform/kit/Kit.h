#pragma once
// The control kit in one include.
#include "platform/kit/Container.h"
#include "platform/kit/Control.h"
#include "platform/kit/ControlArray.h"
#include "platform/kit/Fonts.h"
#include "platform/kit/Items.h"
#include "platform/kit/Picture.h"
#include "platform/kit/Units.h"
#include "platform/kit/Window.h"
#include "platform/kit/Windowed.h"
