// The curve library as compiled-in data: 205 records of three Windows-1252 lines each.
// Polar records carry their formula for R in W; the parametric records are carried by name
// only, since nothing reads their x(K) and y(K) lines.
#include "curves/curvedata.h"

// Each record is name, kind and formula, and CurveLibraryLines flattens them in this order into
// three lines apiece, so the position here is the library's order before SortCurveNames runs. Only
// records whose kind is exactly "Polar" reach the sorted name list; the rest, with empty kind, are
// skipped. CurveFormula compares names with == and keeps the last match, so a later record with
// the same name would win, and a name with a trailing space must be asked for with it. "\xFC" "ck"
// is split because c is a hex digit and would otherwise join the escape.
const std::array<CurveRecord, CurveRecordCount> CurveRecords = {{
    {"Lissajousche Kurve", "", ""}, // 1
    {"Lissajousche Kurve 2", "", ""}, // 2
    {"Lissajousche Kurve 3", "", ""}, // 3
    {"Lissajousche Kurve 4", "", ""}, // 4
    {"Lissajousche Kurve 5", "", ""}, // 5
    {"Kreis", "", ""}, // 6
    {"Gerade", "", ""}, // 7
    {"Schleife", "", ""}, // 8
    {"Kardioide", "", ""}, // 9
    {"Zykloide", "", ""}, // 10
    {"Hypozykloide 1", "", ""}, // 11
    {"Hypozykloide 2", "", ""}, // 12
    {"Epizykloide 2", "", ""}, // 13
    {"Epizykloide", "", ""}, // 14
    {"Astroide", "", ""}, // 15
    {"Kartesisches Blatt (-5*PI<=K<=5*PI)", "", ""}, // 16
    {"Zissoide", "", ""}, // 17
    {"Strophoide", "", ""}, // 18
    {"Neilsche Parabel", "", ""}, // 19
    {"Bl\xFCte", "", ""}, // 20
    {"Kurve 2", "", ""}, // 21
    {"Kreisevolvente", "", ""}, // 22
    {"Archimedische Spirale", "Polar", "W"}, // 23
    {"Kreis in Polarkoordinaten", "Polar", "SIN(W)"}, // 24
    {"Spirale 1", "Polar", "W*SIN(1/W)"}, // 25
    {"Spirale 2", "Polar", "W*SIN(COS(W)/W)"}, // 26
    {"Spirale 3", "Polar", "SIN(COS(W)+W)"}, // 27
    {"Spirale 4", "Polar", "SIN(COS(W)-W)"}, // 28
    {"Archimedische Spirale (Betrag)", "Polar", "ABS(W)"}, // 29
    {"Hyperbolische Spirale", "Polar", "2/W"}, // 30
    {"Logarithmische Spirale", "Polar", "EXP(W/4)"}, // 31
    {"Cassini-Kurve 1", "Polar", "SQRT(COS(2*W)+SQRT(COS(2*W)^2+15))"}, // 32
    {"Cassini-Kurve 2", "Polar", "SQRT(2*COS(2*W)+SQRT(4*COS(2*W)^2+12))"}, // 33
    {"Cassini-Kurve 3", "Polar", "SQRT(3*COS(2*W)+SQRT(9*COS(2*W)^2+7))"}, // 34
    {"Cassini-Kurve 4", "Polar", "SQRT(4*COS(2*W)+SQRT(16*COS(2*W)^2))"}, // 35
    {"Cassini-Kurve 5", "Polar", "SQRT(3*COS(2*W)+SQRT(18*COS(2*W)^2+1))"}, // 36
    {"Konchoide des Nikomedes", "Polar", "1/COS(W)-2"}, // 37
    {"Lemniskate", "Polar", "3*SQRT(2*COS(2*W))"}, // 38
    {"Konchoide 2", "Polar", "1/COS(2*W)-2"}, // 39
    {"Konchoide 3", "Polar", "1/COS(0.7*W)-2"}, // 40
    {"Schleife 2", "", ""}, // 41
    {"Ellipse", "", ""}, // 42
    {"Ellipse 2", "", ""}, // 43
    {"Hyperbel", "", ""}, // 44
    {"Schleife 4", "Polar", "SIN(W+COS(2*W)-P)"}, // 45
    {"Schleife 3", "Polar", "SIN(W+COS(2*W+P)-P)"}, // 46
    {"Ellipse 3", "", ""}, // 47
    {"Astroide (parameterh.)", "", ""}, // 48
    {"Kreis (parameterh.)", "", ""}, // 49
    {"Lissajousche Kurve (parameterh.)", "", ""}, // 50
    {"Schleife 5", "Polar", "SIN(COS(2*W)-P)"}, // 51
    {"Kreis in Polarkoordinaten (parameterh.)", "Polar", "SIN(W+P)"}, // 52
    {"Epizykloide 3", "", ""}, // 53
    {"Versiera der Agnesi", "", ""}, // 54
    {"Cassini-Kurve 5 (param.)", "Polar", "SQRT(3*COS(2*W)+SQRT(18*COS(2*W)^2+P))"}, // 55
    {"Zissoide (param.)", "", ""}, // 56
    {"Spirale 5", "Polar", "SIN(2*COS(W+P)-W)"}, // 57
    {"Zykloide (verl\xE4ngert)", "", ""}, // 58
    {"Epizykloide (gew\xF6hnlich)", "", ""}, // 59
    {"Epizykloide (param.)", "", ""}, // 60
    {"Kartesisches Blatt (achsenparallel)", "", ""}, // 61
    {"Archimedische Spirale (parameterh.)", "Polar", "W+P"}, // 62
    {"Bl\xFCte 2", "", ""}, // 63
    {"Kurve 3", "", ""}, // 64
    {"Zykloide (verk\xFCrzt)", "", ""}, // 65
    {"Kreis 2", "Polar", "SIN(W+P)*SIN(P)"}, // 66
    {"Kreis 3", "Polar", "SIN(W+P*SIN(P))"}, // 67
    {"Kreis 4", "Polar", "SIN(W+SIN(2*P))"}, // 68
    {"Kurve 4", "", ""}, // 69
    {"Lemniskate (parameterh.)", "Polar", "P*SQRT(2*COS(2*W))"}, // 70
    {"Astroide (verf\xE4lscht)", "", ""}, // 71
    {"Parabelst\xFC" "ck", "", ""}, // 72
    {"Epizykloide 4", "", ""}, // 73
    {"Spirale 6", "Polar", "SIN(2*COS(W+P)-W)-COS(P)"}, // 74
    {"Epizykloide (P=4)", "", ""}, // 75
    {"Epizykloide (P=3)", "", ""}, // 76
    {"Epizykloide (P=3, verl\xE4ngert)", "", ""}, // 77
    {"Epizykloide (P=3, verk\xFCrzt)", "", ""}, // 78
    {"Epizykloide (P=4, verl\xE4ngert)", "", ""}, // 79
    {"Epizykloide (P=4, verk\xFCrzt)", "", ""}, // 80
    {"Lemniskate (verf\xE4lscht)", "Polar", "3*SQRT(2*COS(P*W))"}, // 81
    {"Kurve 5", "", ""}, // 82
    {"Kleeblatt", "Polar", "2*SIN(2*W)"}, // 83
    {"Zykloide (parameterh.)", "", ""}, // 84
    {"Archimedische Spirale + Sinus", "Polar", "W+SIN(2*W)"}, // 85
    {"Lissajousche Kurve 6", "", ""}, // 86
    {"Archimedische Spirale + Sinus (parameterh.)", "Polar", "W+SIN(P*W)"}, // 87
    {"Kurve 1", "", ""}, // 88
    {"Zykloide (verl\xE4ngert, 2)", "", ""}, // 89
    {"Epizykloide (P=5)", "", ""}, // 90
    {"Zykloide (verk\xFCrzt, 2)", "", ""}, // 91
    {"Schleife 6", "Polar", "4*SIN(W/2+COS(W)-P)"}, // 92
    {"Zykloide (verf\xE4lscht)", "", ""}, // 93
    {"Dreibl\xE4ttriges Kleeblatt", "Polar", "3*SIN(3*W)"}, // 94
    {"Knotenschnur", "", ""}, // 95
    {"Diamant", "", ""}, // 96
    {"Unendlichkeit", "", ""}, // 97
    {"Bretzel", "", ""}, // 98
    {"Fisch", "", ""}, // 99
    {"Kreis-Catacaustic", "", ""}, // 100
    {"Kreis-Catacaustic (allgemein)", "", ""}, // 101
    {"Quadrifolium", "Polar", "P*SIN(2*W)"}, // 102
    {"Rose (nach Grandi)", "Polar", "SIN(P*W)"}, // 103
    {"Trisectrix von Maclaurin", "Polar", "2*P*SIN(3*W)/SIN(2*W)"}, // 104
    {"Folium (Kepler-Ei)", "Polar", "COS(W)^3"}, // 105
    {"Doppel-Ei", "Polar", "COS(W)^2"}, // 106
    {"Quembel-Kurve", "Polar", "EXP(COS(2*W))*COS(W)^2"}, // 107
    {"Teufelskurve", "", ""}, // 108
    {"Teufelskurve (parameterhaltig)", "", ""}, // 109
    {"Elektromotor-Kurve", "", ""}, // 110
    {"Bretzel-Test", "", ""}, // 111
    {"Diamant (parameterhaltig)", "", ""}, // 112
    {"Lissajousche Kurve (parameterh. 2)", "", ""}, // 113
    {"Dreibl\xE4ttriges Kleeblatt mit Parameter", "Polar", "3*SIN(3*W+P)"}, // 114
    {"Zykloiden Involute (Bereich -2*PI ... 2*PI)", "", ""}, // 115
    {"Zykloiden Evolute (Bereich -2*PI ... 2*PI)", "", ""}, // 116
    {"Fermatsche Spirale", "Polar", "ABS(SQRT(W^2*P))"}, // 117
    {"Kurve 6", "", ""}, // 118
    {"Lituus Kurve", "Polar", "SQRT(P^2/W)"}, // 119
    {"Lituus Kurve 2", "Polar", "SQRT(SIN(P)^2/W)"}, // 120
    {"Sternkurve", "Polar", "COS(P*W)^2"}, // 121
    {"Descartes Folium (Bereich -8*PI ... 8*PI)", "", ""}, // 122
    {"F\xFCnfbl\xE4ttriges Kleeblatt mit Parameter", "Polar", "3*SIN(5*W+P)"}, // 123
    {"Lissajousche Kurve (parameterh.3)", "", ""}, // 124
    {"Hypozykloide 3", "", ""}, // 125
    {"Cayleys Sextic", "", ""}, // 126
    {"Sinusoidal-Spirale", "Polar", "EXP(LN(2^P*COS(P*W))/P)"}, // 127
    {"Verallgemeinerte Archimedische Spirale", "Polar", "W^(1/P)"}, // 128
    {"Bullet-Nose-Kurve", "", ""}, // 129
    {"Schmetterlings-Kurve", "", ""}, // 130
    {"Plateau-Kurve", "", ""}, // 131
    {"Plateau-Kurve 2", "", ""}, // 132
    {"Evolute der Kardioide", "", ""}, // 133
    {"Involute der Kardioide", "", ""}, // 134
    {"Kettenlinie", "", ""}, // 135
    {"Cayleys Sextic Evolute", "", ""}, // 136
    {"Doppelhorn-Kurve", "", ""}, // 137
    {"Folium", "Polar", "-P*COS(W)+4*Q*COS(W)*SIN(W)^2"}, // 138
    {"Kappa-Kurve", "Polar", "P*COT(W)"}, // 139
    {"Kreuzkurve", "", ""}, // 140
    {"Pascalsche Schnecke", "Polar", "2*COS(W)+P"}, // 141
    {"Schleppkurve (Traktrix)", "", ""}, // 142
    {"Evolute der Ellipse", "", ""}, // 143
    {"Kegelschnitt", "Polar", "1/(1-P*COS(W))"}, // 144
    {"Achsenparalleles kartesisches Blatt", "", ""}, // 145
    {"Bifoliate-Abschnitt", "", ""}, // 146
    {"Bernoullische Lemniskate", "", ""}, // 147
    {"Drehendes Kleeblatt", "Polar", "2*SIN(2*W+P)"}, // 148
    {"Kornoide", "", ""}, // 149
    {"Kiepert-Kurve", "Polar", "P^3*COS(3*W)"}, // 150
    {"K\xFClpsche Quartik", "", ""}, // 151
    {"D\xFCrer-Folium", "", ""}, // 152
    {"Gleichseitiges Dreiblatt", "Polar", "P/COS(3*W)"}, // 153
    {"Cevasche Trisektrix", "Polar", "P*(1+2*COS(2*W))"}, // 154
    {"Dipolkurve", "Polar", "SQRT(ABS(P^2*COS(W)))"}, // 155
    {"Sektrix von Ceva", "Polar", "SIN((2*P+1)*W)/SIN(W)"}, // 156
    {"Doppeltropfen", "", ""}, // 157
    {"SiCi-Spirale (0 < K) ", "", ""}, // 158
    {"Lam\xE9sche Kubik", "", ""}, // 159
    {"Lorvansches Ei", "Polar", "P*SIN(W)^3-Q*COS(W)^3"}, // 160
    {"Lorvansches Ei 2", "Polar", "SIN(2*P)*SIN(W)^3-COS(3*P)*COS(W)^3"}, // 161
    {"Knotenkurve", "Polar", "TAN(P*W)"}, // 162
    {"Kuss-Kurve", "", ""}, // 163
    {"Poinsot-Spirale", "Polar", "1/(P*COSH(W)+P*SINH(W))"}, // 164
    {"Cochleoide (Bereich 0 ... 8 PI)", "", ""}, // 165
    {"Galileische Spirale", "Polar", "P*W*W-2"}, // 166
    {"Maltesisches Kreuz", "", ""}, // 167
    {"Maltesisches Kreuz gedreht", "", ""}, // 168
    {"Vierblattkurve", "Polar", "P*(|SIN(2*W)|+1/4*SIN(4*W)^2)"}, // 169
    {"Vierblattkurve 2", "Polar", "P*(SQRT(|SIN(2*W)|)+1/4*SIN(4*W)^2)"}, // 170
    {"Vierblattkurve 3", "Polar", "P*(SIN(2*W)^2+1/2*SIN(4*W)^2)"}, // 171
    {"Syntraktrix", "", ""}, // 172
    {"Maclaurinsche Sektrix", "Polar", "2*SIN(P+Q*W)/SIN(P+(Q-1)*W)"}, // 173
    {"D\xFCrers Muschelkurve Ast 1", "", ""}, // 174
    {"D\xFCrers Muschelkurve Ast 2", "", ""}, // 175
    {"Abdank-Abakanowicz-Quadratrix", "", ""}, // 176
    {"Drehender Doppeltropfen", "", ""}, // 177
    {"Quadratrix", "Polar", "2*P*W/(P*SIN(W)) "}, // 178
    {"Freethsche Nierenkurve", "Polar", "P*(2*SIN(W/2)+1)"}, // 179
    {"Parabolisches Blatt", "Polar", "P/COS(W)-TAN(W)*(P*TAN(W)-2)/COS(W)"}, // 180
    {"\xC4hrenkurve", "Polar", "1/COS(2*W)"}, // 181
    {"Bohnen-Kurve", "Polar", "SIN(W)^3+COS(W)^3"}, // 182
    {"Lemniskate von Booth", "Polar", "SQRT(1-P*SIN(W)^2)"}, // 183
    {"verallgemeinerte Bohnen-Kurve", "Polar", "SIN(W)^P+COS(W)^Q"}, // 184
    {"Kurve von Samothrace", "Polar", "TAN(W)/(1+2*COS(2*W)"}, // 185
    {"Trifolium", "Polar", "-P*COS(W)*(4*SIN(W)^2-1)"}, // 186
    {"Gerade in Polarkoordinaten", "Polar", "P/COS(Q-W)"}, // 187
    {"Hyperbelast", "", ""}, // 188
    {"Farris-Schleife", "", ""}, // 189
    {"Farris-Schleife (Parameter)", "", ""}, // 190
    {"Guilloche-Kurve", "Polar", "((20+SIN(4*W+4.7))+((8+SIN(8*W+1.8))-(20+SIN(4*W+4.7)))*(1+SIN(4*W+P/PI))/2)/5"}, // 191
    {"Hyperbel 2", "", ""}, // 192
    {"Vierbl\xE4ttriges Kleeblatt", "Polar", "3*SIN(2*W)"}, // 193
    {"Fays Butterfly-Kurve", "", ""}, // 194
    {"Sinuskurve", "", ""}, // 195
    {"Bifolium", "Polar", "4*P*SIN(W)^2*COS(W)"}, // 196
    {"Astroide (2)", "", ""}, // 197
    {"Astroide (3)", "", ""}, // 198
    {"Astroide (4)", "", ""}, // 199
    {"Astroide (5)", "", ""}, // 200
    {"Hypozykloide (P=3)", "", ""}, // 201
    {"Hypozykloide (P=2)", "", ""}, // 202
    {"Zweihornkurve", "", ""}, // 203
    {"Mund-Kurve", "", ""}, // 204
    {"Bl\xFCte 3", "Polar", "4*SIN(10*W+P)"}, // 205
}};
