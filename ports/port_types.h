#pragma once
// Every port type of the library (port_types.def lists them).
#include "ports/heat_port.h"
#include "ports/main_port.h"
#include "ports/material_port.h"
#include "ports/molefraction_port_si.h"
#include "ports/reverse_flow_port.h"
#include "ports/solid_port.h"
#include "ports/work_port.h"
