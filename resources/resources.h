#pragma once

// Registers the icon resources of the static library; call once after the
// application object exists.
void initResources();
