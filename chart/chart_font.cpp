#include "chart_font.h"

FATTRS fAttrsCurrent;
SIZEF sizef;
