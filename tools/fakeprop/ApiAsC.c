/* The plug-in interface compiles as C: a plug-in may be written in it. */
#include "plugin/PropPluginApi.h"

int cpq_fake_prop_api_size(void) { return (int)sizeof(CpqPropApi); }
