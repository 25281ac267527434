// Annealing Exchange: simulated annealing over three-exchange moves (a segment of one to
// three facilities put on another link, in its own order or reversed) and 2-exchanges,
// each joining a facility to one of its ten nearest neighbours.
//
// Each of the maximum iterations cools from the start temperature, from the best tour met
// so far, through at most annealingParameter temperature steps. A step tests exchanges at
// random until it has tested annealingTestedExchanges (0: 30 per tour facility) or made
// annealingExecutedExchanges (0: 3 per tour facility); an exchange that lengthens the tour
// by delta is made with probability exp(-delta / T). After each step T is multiplied by
// annealingReductionFactor / 1000 (0: 0.9). An iteration ends early after a step in which
// no exchange was made. The start temperature is annealingStartTemperature, or when that
// is 0 three tenths of the start tour's mean link length (its length over its facility
// count), so that at first an exchange that lengthens the tour by one mean link is made
// about once in 28 tests (exp(-1 / 0.3)). The same seed gives the
// same tour; the run ends on the best tour it met.
//
// Asymmetric matrices: only segment moves in the segment's own order, which turn no path
// around; their change counts each link in its direction.
#pragma once

class CRovanDoc;

// The start temperature derived from a tour of the given length and facility count.
double DeriveAnnealingTemperature(double tourLength, int facilityCount);

// Without the run bracket, as ImproveByNeighbourExchange.
void ImproveByAnnealingExchange(CRovanDoc& project);
