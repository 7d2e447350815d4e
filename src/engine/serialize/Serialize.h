#pragma once
// Everything needed to register serialized fields and read or write them as JSON.
#include "engine/serialize/AssetRef.h"
#include "engine/serialize/Codec.h"
#include "engine/serialize/EnumNames.h"
#include "engine/serialize/Fields.h"
#include "engine/serialize/Json.h"
#include "engine/serialize/MathFields.h"
#include "engine/serialize/ObjectRefs.h"
