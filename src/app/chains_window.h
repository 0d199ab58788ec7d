// The chains window (Ctrl+F5, System "_Chains..."): the run-time registries
// of the window library, and the configuration, for inspection.
#pragma once

void chains_show();
