// GIMP 2.10's registration of the message catalogue, for the texts that GIMP itself shows.
#pragma once

// Tells GIMP, from a plug-in's query, where the catalogue of its menu labels and blurbs lies.
void register_texloom_catalogue();
