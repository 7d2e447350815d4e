#pragma once
// Registers the configuration-asset classes of the game's data (tuning asset, features asset, general
// assets settings, global-type table, sprites linker, audio base, render settings) with the engine, so
// that ".asset" documents can name them in "$type". Idempotent; call on the main thread before the
// first load.
void RegisterConfigAssetTypes();
