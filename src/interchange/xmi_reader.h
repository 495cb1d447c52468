#pragma once
// Use case models in XMI, read with Qt's XML stream reader: UML 1.x as the
// KDE modeller writes it (UML:Actor, UML:UseCase with its comment,
// UML:Association with its ends, UML:Generalization, UML:Package; include and
// extend dependencies are not links), and UML 2.x as modelling tools write
// it (packagedElement of the types uml:Actor, uml:UseCase, uml:Association
// and uml:Package, ownedEnd and memberEnd, include and extend children,
// ownedComment, generalization, stereotypes applied by a profile's base_
// attributes). A document type declaration is refused before anything of it
// is read: its entities could expand without end (billion laughs) or name
// files outside. At most kMaxModelElements elements are read.

#include "use_case_model.h"

#include <QByteArray>

namespace tervox::interchange {

// Whether the bytes begin (after blanks and a byte order mark) with markup.
bool looksLikeXml(const QByteArray& bytes);

UseCaseModel readXmi(const QByteArray& bytes);

} // namespace tervox::interchange
