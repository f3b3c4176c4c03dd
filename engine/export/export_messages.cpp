/*
 * Builds the texts of the web export's notices and errors, one function for each text, from a
 * fixed pattern and the names passed in. The pattern is fetched through ZB_RESSTR on each call, so
 * no finished text is kept here. The numbered marks must survive a change of wording, because the
 * names are put in by number.
 */
#include "engine/export/export_messages.h"

#include "platform/resource_strings.h"

QString SPreviewNotRendered() { return ZB_RESSTR("Exporter", "The preview picture could not be rendered"); }
// Both names go in with one arg call: a chained second call would also search the first name and
// replace a "%2" that happens to stand in it.
QString SDataAttributeLeftOut(const QString& AAttribute, const QString& AObject) {
  return ZB_RESSTR("Exporter", "The data attribute \"%1\" of \"%2\" was left out: it is no valid attribute name")
      .arg(AAttribute, AObject);
}
QString SPageNameReserved(const QString& APageFile) {
  return ZB_RESSTR("Exporter", "The page cannot be called \"%1\": its pictures would go into the folder of the player scripts")
      .arg(APageFile);
}
QString SFolderNotCreated(const QString& AFolder) {
  return ZB_RESSTR("Exporter", "The folder \"%1\" could not be created").arg(AFolder);
}
QString SFileInTheWay(const QString& AFile) {
  return ZB_RESSTR("Exporter", "The export would overwrite \"%1\", which no earlier export of this page wrote; nothing was changed")
      .arg(AFile);
}
QString SPlayerFileMissing(const QString& AFile) {
  return ZB_RESSTR("Exporter", "The player file \"%1\" is missing").arg(AFile);
}
// The steps arrive already joined into one text, so a single mark takes however many there are.
QString SInteractiveStepsLeftOut(const QString& ASteps) {
  return ZB_RESSTR("Exporter", "The page leaves out animation steps it cannot play: %1").arg(ASteps);
}
QString SSvgPictureLeftOut(const QString& APicture, const QString& AObject) {
  return ZB_RESSTR("Exporter", "The SVG picture \"%1\" of \"%2\" was left out of the page: it is no SVG document")
      .arg(APicture, AObject);
}
// The pattern names the object first and the address second, the reverse of the parameters, so the
// arg call lists them swapped.
QString STextPictureLeftOut(const QString& AAddress, const QString& AObject) {
  return ZB_RESSTR("Exporter", "A picture in the text of \"%1\" was left out of the page: \"%2\" is not part of the document")
      .arg(AObject, AAddress);
}
QString SPlayerVariableReserved(const QString& AName) {
  return ZB_RESSTR("Exporter", "The player variable \"%1\" was not used: the page fills it in itself").arg(AName);
}
QString SPlayerVariableNotOfType(const QString& AName, const QString& AType) {
  return ZB_RESSTR("Exporter", "The player variable \"%1\" was not used: its value is not of the type \"%2\"")
      .arg(AName, AType);
}
QString SInterruptedExportKept(const QString& AFolder) {
  return ZB_RESSTR("Exporter", "An earlier export of this page was interrupted; the files it had moved aside are kept in \"%1\"")
      .arg(AFolder);
}
QString SEarlierExportKept(const QString& AFolder) {
  return ZB_RESSTR("Exporter", "The earlier export could not be put back completely; its files that are not in place are kept in \"%1\"")
      .arg(AFolder);
}
QString STriggersNotFound(const QString& ASteps) {
  return ZB_RESSTR("Exporter", "These hover and click steps name a trigger that is no object of the page and never play: %1").arg(ASteps);
}
