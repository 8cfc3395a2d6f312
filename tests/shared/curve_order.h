// The 83 polar curve names in the window list's German order, entry 0 first (UTF-8): the one
// table that the curve-order test and the window's list test both compare against.
#pragma once

namespace {

// The unnamed namespace gives each file that includes the header its own copy. The order ignores
// case and sorts umlauts with their base letters: Ährenkurve comes before Archimedische Spirale,
// Blüte 3 before Bohnen-Kurve, and verallgemeinerte Bohnen-Kurve before Vierblattkurve. Digits
// sort before letters, so Kreis 4 precedes Kreis in Polarkoordinaten. A name comes before its
// longer forms, as Lituus Kurve does before Lituus Kurve 2.
const char* const CurveOrder[] = {
    "Ährenkurve", "Archimedische Spirale", "Archimedische Spirale (Betrag)",
    "Archimedische Spirale (parameterh.)", "Archimedische Spirale + Sinus", "Archimedische Spirale + Sinus (parameterh.)",
    "Bifolium", "Blüte 3", "Bohnen-Kurve",
    "Cassini-Kurve 1", "Cassini-Kurve 2", "Cassini-Kurve 3",
    "Cassini-Kurve 4", "Cassini-Kurve 5", "Cassini-Kurve 5 (param.)",
    "Cevasche Trisektrix", "Dipolkurve", "Doppel-Ei",
    "Drehendes Kleeblatt", "Dreiblättriges Kleeblatt", "Dreiblättriges Kleeblatt mit Parameter",
    "Fermatsche Spirale", "Folium", "Folium (Kepler-Ei)",
    "Freethsche Nierenkurve", "Fünfblättriges Kleeblatt mit Parameter", "Galileische Spirale",
    "Gerade in Polarkoordinaten", "Gleichseitiges Dreiblatt", "Guilloche-Kurve",
    "Hyperbolische Spirale", "Kappa-Kurve", "Kegelschnitt",
    "Kiepert-Kurve", "Kleeblatt", "Knotenkurve",
    "Konchoide 2", "Konchoide 3", "Konchoide des Nikomedes",
    "Kreis 2", "Kreis 3", "Kreis 4",
    "Kreis in Polarkoordinaten", "Kreis in Polarkoordinaten (parameterh.)", "Kurve von Samothrace",
    "Lemniskate", "Lemniskate (parameterh.)", "Lemniskate (verfälscht)",
    "Lemniskate von Booth", "Lituus Kurve", "Lituus Kurve 2",
    "Logarithmische Spirale", "Lorvansches Ei", "Lorvansches Ei 2",
    "Maclaurinsche Sektrix", "Parabolisches Blatt", "Pascalsche Schnecke",
    "Poinsot-Spirale", "Quadratrix", "Quadrifolium",
    "Quembel-Kurve", "Rose (nach Grandi)", "Schleife 3",
    "Schleife 4", "Schleife 5", "Schleife 6",
    "Sektrix von Ceva", "Sinusoidal-Spirale", "Spirale 1",
    "Spirale 2", "Spirale 3", "Spirale 4",
    "Spirale 5", "Spirale 6", "Sternkurve",
    "Trifolium", "Trisectrix von Maclaurin", "Verallgemeinerte Archimedische Spirale",
    "verallgemeinerte Bohnen-Kurve", "Vierblattkurve", "Vierblattkurve 2",
    "Vierblattkurve 3", "Vierblättriges Kleeblatt",
};

} // namespace
