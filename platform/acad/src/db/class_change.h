#pragma once
// Objects follow the registration of their class: the proxies a drawing keeps
// of a class come alive when it registers, and the objects of a class go on as
// proxies when it is deleted (its code may leave with its module).
class AcRxClass;

namespace vantor::db {
// Each proxy of the class's DXF name in every database becomes an object of it,
// filed in from the proxy's data under the same id; one that cannot is kept and
// said once on the command line.
void classRegistered(AcRxClass* cls);
// Each object of the class becomes a proxy of its filed data under the same id.
void classUnregistering(AcRxClass* cls);
}  // namespace vantor::db
