#pragma once
// A connection header that reaches up into the shell: the layer check must refuse it.
#include "shell/MainForm.h"
