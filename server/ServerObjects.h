#pragma once

namespace server {

// Registers the procedures and functions of the site's databases with the
// engine's registry, under their names and parameters. Connections opened
// afterwards reach them; registering again replaces them.
void RegisterServerObjects();

}  // namespace server
