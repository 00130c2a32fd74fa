/*
 * Checks that a filter of label|patterns pairs becomes Qt's "label (patterns)" form, with pairs
 * joined by ";;".
 */
#include "platform/file_filter.h"

#include <gtest/gtest.h>

TEST(FileFilter, BecomesQtsForm)
{
    EXPECT_EQ(QtFileFilter(QStringLiteral("图片文件|*.bmp;*.jpg;*.jpeg;*.gif;*.png")),
              QStringLiteral("图片文件 (*.bmp *.jpg *.jpeg *.gif *.png)"));
    EXPECT_EQ(QtFileFilter(QStringLiteral("JPG|*.jpg|BMP|*.bmp")), QStringLiteral("JPG (*.jpg);;BMP (*.bmp)"));
}
